import { expect, it } from 'vitest';
import { addPicked } from '../../../engine/uploads.js';

it('a pick never grows the list past its limit', () => {
  expect(addPicked(['a'], ['b', 'c', 'd', 'e'], 4)).toEqual(['a', 'b', 'c', 'd']);
  expect(addPicked([], ['a', 'b', 'c', 'd', 'e'], 4)).toHaveLength(4);
  expect(addPicked(['a'], ['b'], 1)).toEqual(['a']);
});
