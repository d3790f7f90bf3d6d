import { describe, expect, it } from 'vitest';
import { withToken } from '../../../api/question_context.js';

describe("the set's token in a request", () => {
  it.each([
    ['tok', { a: 1 }, { a: 1, param_data: 'tok' }],
    ['', { a: 1 }, { a: 1 }],
    [undefined, { a: 1 }, { a: 1 }],
    [null, { a: 1 }, { a: 1 }],
    // The route's own token stays when the reply brought none.
    [undefined, { a: 1, param_data: 'route' }, { a: 1, param_data: 'route' }],
  ])('%j over %j', (token, params, expected) => expect(withToken(params, token)).toEqual(expected));
});

