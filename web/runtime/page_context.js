// Key under which the page view hands its stack entry to the screen inside it.
export const PAGE_ENTRY_KEY = Symbol('tvr page entry');
