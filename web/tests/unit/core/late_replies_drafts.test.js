// The rule for late replies and the drafts of the drawers.
import { describe, expect, it } from 'vitest';
import { createLatestRequest } from '../../../core/latest_request.js';
import { createDrafts } from '../../../core/drafts.js';

describe('latest request', () => {
  // Steps: "slot:name" starts request `name` on a slot, "slot:drop" drops the slot. The
  // expected result: the requests whose replies would still apply.
  it.each([
    ['a lone request', ['s:a'], ['a']],
    ['a later request supersedes an earlier one', ['s:a', 's:b'], ['b']],
    ['dropping the slot makes every reply stale', ['s:a', 's:drop'], []],
    ['a request after a drop counts', ['s:a', 's:drop', 's:b'], ['b']],
    ['slots do not disturb each other', ['s:a', 't:b', 's:c'], ['b', 'c']],
    ['a drop on one slot leaves the other', ['s:a', 't:b', 't:drop'], ['a']],
  ])('%s', (_, steps, current) => {
    const slots = { s: createLatestRequest(), t: createLatestRequest() };
    const started = {};
    for (const step of steps) {
      const [slot, name] = step.split(':');
      if (name === 'drop') slots[slot].drop();
      else started[name] = slots[slot].begin();
    }
    expect(Object.keys(started).filter((name) => started[name]())).toEqual(current);
  });
});

// A send whose outcome the test decides.
function deferred() {
  let settle;
  const promise = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  return { promise, ...settle };
}

describe('drafts', () => {
  it.each([
    ['nothing kept reads null', [], ['comment', 'q1'], null],
    ['a kept draft comes back for its kind and target', [['keep', 'comment', 'q1', { text: 'a' }]], ['comment', 'q1'], { text: 'a' }],
    ['another target starts empty', [['keep', 'comment', 'q1', { text: 'a' }]], ['comment', 'q2'], null],
    ['another kind on the same target starts empty', [['keep', 'comment', 'q1', { text: 'a' }]], ['note', 'q1'], null],
    ['numbers and texts name the same target', [['keep', 'comment', 7, { text: 'a' }]], ['comment', '7'], { text: 'a' }],
    ['the latest keep wins', [['keep', 'comment', 'q1', { text: 'a' }], ['keep', 'comment', 'q1', { text: 'ab' }]], ['comment', 'q1'], { text: 'ab' }],
    ['a forgotten draft is gone', [['keep', 'comment', 'q1', { text: 'a' }], ['forget', 'comment', 'q1']], ['comment', 'q1'], null],
  ])('%s', (_, steps, [kind, target], expected) => {
    const drafts = createDrafts();
    for (const [op, ...args] of steps) drafts[op](...args);
    expect(drafts.read(kind, target)).toEqual(expected);
  });

  // How a send ends → whether the draft is still there afterwards.
  it.each([
    ['taken', (send) => send.resolve(true), null],
    ['refused', (send) => send.resolve(false), { text: '要发的' }],
    ['thrown', (send) => send.reject(new Error('lost')), { text: '要发的' }],
  ])('a send %s: one at a time per target, the draft goes only when taken', async (_, end, left) => {
    const drafts = createDrafts();
    drafts.keep('comment', 'q1', { text: '要发的' });
    const send = deferred();
    const running = drafts.send('comment', 'q1', () => send.promise);
    expect(drafts.pending('comment', 'q1')).toBe(running);
    // A second send for the same target is refused while the first runs; another target's runs.
    expect(drafts.send('comment', 'q1', () => true)).toBeNull();
    const other = drafts.send('comment', 'q2', () => true);
    expect(other).not.toBeNull();
    await other;
    end(send);
    await running.catch(() => {});
    expect(drafts.pending('comment', 'q1')).toBeNull();
    expect(drafts.read('comment', 'q1')).toEqual(left);
    // Once it ended the target takes a new send.
    expect(drafts.send('comment', 'q1', () => false)).not.toBeNull();
  });
});
