// What the user typed (and picked) in a drawer and has not sent yet, per kind of drawer and
// target (a question, a comment, a note), kept in memory while the app runs: a stray Escape
// or a click beside the drawer loses nothing, and reopening the same drawer for the same
// target brings it back. One send per target runs at a time; the draft goes only once the
// send went through, so a failed one leaves it to send again.
export function createDrafts() {
  const kept = new Map();
  const sending = new Map();
  const keyOf = (kind, target) => JSON.stringify([String(kind), String(target ?? '')]);

  return {
    read: (kind, target) => kept.get(keyOf(kind, target)) ?? null,
    keep(kind, target, fields) {
      kept.set(keyOf(kind, target), fields);
    },
    forget(kind, target) {
      kept.delete(keyOf(kind, target));
    },
    // The send running for the target, or null.
    pending: (kind, target) => sending.get(keyOf(kind, target)) ?? null,
    // Runs `run` for the target unless a send for it is running already (then returns null).
    // `run` resolves true once the target has what was sent: its draft is then forgotten.
    send(kind, target, run) {
      const key = keyOf(kind, target);
      if (sending.has(key)) return null;
      const running = Promise.resolve()
        .then(run)
        .then((sent) => {
          if (sent) kept.delete(key);
          return sent;
        })
        .finally(() => sending.delete(key));
      sending.set(key, running);
      return running;
    },
  };
}

// The app's drafts.
export const drafts = createDrafts();
