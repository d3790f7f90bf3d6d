// Every operation that takes an options object reports its outcome both ways: through the
// success/fail/complete callbacks and through the returned Promise.

export function okResult(operation, fields = {}) {
  return { ...fields, errMsg: `${operation}:ok` };
}

export function failResult(operation, cause, fields = {}) {
  return { ...fields, errMsg: `${operation}:fail ${cause}` };
}

// `work` resolves with a success object or rejects with a failure object.
// A rejection is reported through `fail`; the returned Promise still rejects,
// so a caller relying on callbacks alone sees no unhandled rejection.
export function settle(options, work) {
  const opts = options || {};
  const promise = Promise.resolve().then(work);
  const reported = promise.then(
    (res) => {
      opts.success?.(res);
      opts.complete?.(res);
      return res;
    },
    (err) => {
      opts.fail?.(err);
      opts.complete?.(err);
      throw err;
    },
  );
  if (opts.fail || opts.complete) reported.catch(() => {});
  return reported;
}
