// The shell's script bridge: the public object's core.invoke first, then the internal one.

export function findShellInvoke(win = globalThis.window) {
  const publicCore = win?.__TVR__?.core;
  if (typeof publicCore?.invoke === 'function') return (cmd, args) => publicCore.invoke(cmd, args);
  const internal = win?.__TVR_INTERNALS__;
  if (typeof internal?.invoke === 'function') return (cmd, args) => internal.invoke(cmd, args);
  return null;
}
