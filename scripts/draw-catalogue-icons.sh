#!/bin/sh
# Draws the catalogue screens' icons at four times their size and scales them down,
# so the edges come out smooth. Runs from anywhere and writes into
# web/static/pages/catalogue/; needs ImageMagick's convert.
set -eu

cd "$(dirname "$0")/../web/static/pages/catalogue"

# Magnifier for the search box (shown 18 px).
convert -size 160x160 xc:none -fill none -stroke '#9aa3b2' -strokewidth 14 \
  -draw 'circle 68,68 68,22' -strokewidth 16 -draw 'line 102,102 140,140' \
  -resize 40x40 search.png

# Clear icon: grey disc with a white cross.
convert -size 160x160 xc:none -fill '#c3c8d1' -draw 'circle 80,80 80,8' \
  -stroke white -strokewidth 12 -draw 'line 54,54 106,106' -draw 'line 106,54 54,106' \
  -resize 40x40 close.png

# Row arrow pointing right (the name is historical).
convert -size 96x160 xc:none -fill none -stroke '#b8bec9' -strokewidth 14 \
  -draw "stroke-linecap round stroke-linejoin round path 'M 24,24 L 72,80 L 24,136'" -resize 24x40 left_arrow.png

# Accordion heads: open row points down, closed row points up.
convert -size 160x160 xc:none -fill none -stroke '#5b6475' -strokewidth 14 \
  -draw "stroke-linecap round stroke-linejoin round path 'M 36,60 L 80,104 L 124,60'" -resize 40x40 icons_exam_down.png
convert -size 160x160 xc:none -fill none -stroke '#5b6475' -strokewidth 14 \
  -draw "stroke-linecap round stroke-linejoin round path 'M 36,100 L 80,56 L 124,100'" -resize 40x40 icons_exam_up.png

# Ticks of the daily practice list.
convert -size 160x160 xc:none -fill '#ff7a2f' -draw 'circle 80,80 80,8' \
  -fill none -stroke white -strokewidth 14 -draw "stroke-linecap round stroke-linejoin round path 'M 44,82 L 70,108 L 118,56'" \
  -resize 40x40 checked.png
convert -size 160x160 xc:none -fill none -stroke '#c3c8d1' -strokewidth 10 \
  -draw 'circle 80,80 80,12' -resize 40x40 notChecked.png

# Mode icons of the past papers: a timed sheet (exam) and a pencil (practice).
convert -size 192x192 xc:none -fill '#3d79f4' -draw 'roundrectangle 30,16 162,176 18,18' \
  -fill white -draw 'rectangle 56,52 136,62' -draw 'rectangle 56,80 136,90' -draw 'rectangle 56,108 110,118' \
  -fill '#ffb020' -draw 'circle 136,140 136,112' -stroke white -strokewidth 7 -fill none \
  -draw "stroke-linecap round stroke-linejoin round path 'M 136,124 L 136,142 L 150,150'" -resize 48x48 mode_exam.png
convert -size 192x192 xc:none -fill '#21b573' -draw 'roundrectangle 16,16 176,176 40,40' \
  -fill white -draw 'polygon 58,140 66,112 126,52 142,68 82,128' -fill '#21b573' -draw 'polygon 58,140 66,112 78,124' \
  -resize 48x48 mode_practice.png

# Empty search result: a sheet with a magnifier over it.
convert -size 480x400 xc:none -fill '#eef3fd' -draw 'circle 240,210 240,30' \
  -fill white -stroke '#c9d6f2' -strokewidth 6 -draw 'roundrectangle 150,90 310,300 16,16' \
  -stroke none -fill '#d9e3f7' -draw 'rectangle 180,130 280,142' -draw 'rectangle 180,166 280,178' -draw 'rectangle 180,202 250,214' \
  -fill none -stroke '#3d79f4' -strokewidth 16 -draw 'circle 300,250 300,200' -strokewidth 20 -draw 'line 336,286 380,330' \
  -resize 240x200 ico-empty-search.png
