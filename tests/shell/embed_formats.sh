#!/bin/sh
# The embedded-file assembly for every object format: assembled with clang for macOS
# (Mach-O), Windows (PE/COFF) and Linux (ELF), each object must hold the file's bytes
# between the two labels, in read-only data. Mach-O and PE cannot be linked here.
# Usage: embed_formats.sh <tvr_embed_file> <work folder>
set -eu
tool=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
printf 'embedded \001\002 "bytes"\\' > "$work/payload.bin"
size=$(wc -c < "$work/payload.bin")
"$tool" "$work/payload.bin" tvr_probe_begin tvr_probe_end "$work/probe.S"

fail() { echo "embed_formats: $*" >&2; exit 1; }

check() {
  target=$1 format=$2 prefix=$3 section=$4
  object="$work/$target.o"
  clang --target="$target" -c "$work/probe.S" -o "$object" || fail "$target: does not assemble"
  file -b "$object" | grep -q "$format" || fail "$target: not $format: $(file -b "$object")"
  symbols=$(llvm-objdump -t "$object")
  for label in begin end; do
    echo "$symbols" | grep -q "${prefix}tvr_probe_$label\$" || fail "$target: no label ${prefix}tvr_probe_$label"
  done
  # Read-only data: Mach-O names its section, ELF and COFF mark the symbol R.
  if [ "$section" = R ]; then
    llvm-nm "$object" | grep -q " R ${prefix}tvr_probe_begin\$" || fail "$target: not in read-only data"
  else
    echo "$symbols" | grep "${prefix}tvr_probe_begin\$" | grep -q "$section" || fail "$target: not in $section"
  fi
  begin=$(llvm-nm "$object" | awk -v s="${prefix}tvr_probe_begin" '$3 == s { print $1 }')
  end=$(llvm-nm "$object" | awk -v s="${prefix}tvr_probe_end" '$3 == s { print $1 }')
  [ $((0x$end - 0x$begin)) -eq "$size" ] || fail "$target: $((0x$end - 0x$begin)) bytes between the labels, want $size"
  llvm-objdump -s "$object" | grep -q 'embedded .. "by' || fail "$target: the file's bytes are missing"
  echo "$target: $format, $size bytes"
}

check x86_64-apple-macos11 'Mach-O 64-bit x86_64' _ '__TEXT,__const'
check arm64-apple-macos11 'Mach-O 64-bit arm64' _ '__TEXT,__const'
check x86_64-pc-windows-msvc 'Intel amd64 COFF' '' R
check aarch64-pc-windows-msvc 'Aarch64 COFF' '' R
check x86_64-linux-gnu 'ELF 64-bit LSB relocatable' '' R
