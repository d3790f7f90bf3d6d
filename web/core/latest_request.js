// The rule for replies that arrive late: of the requests made for one slot (a list, a tab, a
// popup's contents), only the one started last may apply its reply. Starting another, or
// dropping the slot, makes every earlier reply stale. Replies may come back in any order:
// the proxy serves requests side by side.
export function createLatestRequest() {
  let latest = 0;
  return {
    // Starts a request; what it returns tells, once its reply is in, whether it is still the one
    // that counts.
    begin() {
      latest += 1;
      const mine = latest;
      return () => mine === latest;
    },
    // What the slot showed is gone: no reply started before now applies.
    drop() {
      latest += 1;
    },
  };
}
