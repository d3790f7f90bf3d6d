// Event objects emitted by the runtime's primitives: handlers read `detail` and the
// dataset of the element that carries the listener.
export function componentEvent(element, type, detail) {
  const dataset = { ...(element?.dataset || {}) };
  return { type, detail, target: { dataset }, currentTarget: { dataset } };
}
