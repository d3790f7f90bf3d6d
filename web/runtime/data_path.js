// Path keys of setData: "list[2].done", "a.b[1]". A number in brackets is a list
// index, "." separates names.

export function parsePath(key) {
  const steps = [];
  const pattern = /([^.[\]]+)|\[(\d+)\]/g;
  let match;
  while ((match = pattern.exec(String(key)))) steps.push(match[2] !== undefined ? Number(match[2]) : match[1]);
  return steps;
}

// A step in brackets or a dotted step of digits only ("a.0.b") counts as a list index.
const isIndex = (step) => typeof step === 'number' || /^\d+$/.test(step);

// Assigns `value` at `key` inside `target`, creating missing steps on the way: a list
// when the next step is an index, otherwise an object. Returns whether the first step
// was a new field of `target`.
export function assignPath(target, key, value) {
  const steps = parsePath(key);
  if (!steps.length) return false;
  const added = !Object.prototype.hasOwnProperty.call(target, steps[0]);
  let node = target;
  for (let i = 0; i < steps.length - 1; i += 1) {
    const next = node[steps[i]];
    if (next === null || typeof next !== 'object') node[steps[i]] = isIndex(steps[i + 1]) ? [] : {};
    node = node[steps[i]];
  }
  node[steps[steps.length - 1]] = value;
  return added;
}
