// Which rail entry the right pane's scroll position selects. Sections are given in
// display order as { id, top, bottom } in the same coordinates as paneTop; id is the
// top category's cid, 0 for the user's own exams.
export const SPY_TOP_REACH = 50;
export const SPY_BOTTOM_REACH = 200;
// A click on the rail scrolls the pane itself; the spy waits until that scroll has settled,
// or the sections passed on the way would take the highlight from the clicked entry.
export const RAIL_SCROLL_SETTLE_MS = 160;

export function spySection(sections, paneTop) {
  return sections.find((section) => section.top - paneTop <= SPY_TOP_REACH
    && section.bottom - paneTop > SPY_BOTTOM_REACH) || null;
}

// Only a positive section number that differs from the current one moves the highlight,
// so scrolling never brings "我的考试" (0) back.
export function spyHighlight(sections, paneTop, current) {
  const section = spySection(sections, paneTop);
  const id = section ? Number(section.id) : NaN;
  return Number.isFinite(id) && id > 0 && id !== current ? id : current;
}
