// The shell's script bridge: the public object's core.invoke first, then the internal one.

export function findShellInvoke(win = globalThis.window) {
  const publicCore = win?.__TVR__?.core;
  if (typeof publicCore?.invoke === 'function') return (cmd, args) => publicCore.invoke(cmd, args);
  const internal = win?.__TVR_INTERNALS__;
  if (typeof internal?.invoke === 'function') return (cmd, args) => internal.invoke(cmd, args);
  return null;
}

// False only inside a shell that says its local proxy could not start (another program holds
// its port): every backend call would then go to that program.
export function shellProxyListening(win = globalThis.window) {
  return win?.__TVR__?.proxy?.listening !== false;
}
