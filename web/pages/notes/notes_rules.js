// Rules of the notes screen: what a page request sends and how a reply changes the list.

// With a keyword only the keyword and the page go; without, the route query and the page.
export function notesRequest(query, keyword, page) {
  const word = String(keyword ?? '').trim();
  return word ? { note_content: word, page } : { ...query, page };
}

// The list after an OK reply: page 1 (or less) replaces it, a later page with notes appends,
// a later empty page changes nothing. More pages exist while current_page < total_page.
export function applyNotesPage(notes, body) {
  const current = Number(body?.current_page) || 0;
  const page = Array.isArray(body?.user_notes) ? body.user_notes : [];
  let list = notes;
  if (current <= 1) list = page;
  else if (page.length) list = [...notes, ...page];
  return { notes: list, hasMore: current < (Number(body?.total_page) || 0) };
}
