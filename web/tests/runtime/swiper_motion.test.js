import { describe, expect, it } from 'vitest';
import { dragPosition, itemOffset, nearestLoopTarget, settleIndex } from '@/runtime/swiper_motion.js';

describe('swiper geometry', () => {
  it.each([
    // index, position, count, circular → offset in item widths
    [2, 0, 3, false, 2],
    [2, 0, 3, true, -1],
    [0, 2, 3, true, 1],
    [1, 0.3, 2, true, 0.7],
    [1, -0.3, 2, true, -0.7],
    [0, 0, 1, true, 0],
  ])('item %i at position %f of %i (loop %s) sits at %f', (index, position, count, circular, expected) => {
    expect(itemOffset(index, position, count, circular)).toBeCloseTo(expected);
  });

  it('resists a drag past either end without looping, follows it with looping', () => {
    // The finger shift is in item widths, positive to the right.
    expect(dragPosition(0, 0.5, 3, false)).toBeCloseTo(-0.175);
    expect(dragPosition(2, 0.5, 3, false)).toBeCloseTo(1.5);
    expect(dragPosition(2, -0.5, 3, false)).toBeCloseTo(2.175);
    expect(dragPosition(2, -0.5, 3, true)).toBeCloseTo(2.5);
  });

  it.each([
    ['a short slow drag snaps back', { from: 1, dx: -50, velocity: -0.1 }, 1],
    ['a long drag to the left moves on', { from: 1, dx: -200, velocity: -0.1 }, 2],
    ['a fast flick moves on', { from: 1, dx: 40, velocity: 0.8 }, 0],
    ['the last item stays last without looping', { from: 2, dx: -300, velocity: -1 }, 2],
    ['with looping the last moves past the end', { from: 2, dx: -300, velocity: -1, circular: true }, 3],
  ])('%s', (_, drag, expected) => {
    expect(settleIndex({ width: 964, count: 3, circular: false, ...drag })).toBe(expected);
  });

  it('a looping strip reaches an item the short way round', () => {
    expect(nearestLoopTarget(0, 2, 3)).toBe(3);
    expect(nearestLoopTarget(2, 0, 3)).toBe(-1);
    expect(nearestLoopTarget(1, 0, 3)).toBe(1);
  });
});
