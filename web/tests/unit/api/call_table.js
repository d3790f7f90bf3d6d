// The table every api module is checked against: (call, inputs) → what goes to the request
// layer — the path, the request kind and the parameters. The fake layer answers nothing; it
// keeps what each call hands it.
import { describe, expect, it } from 'vitest';

// The request kinds by family: `wxcx` (the short payload) and `api` (the common payload).
export function fakeRequestLayer() {
  const sent = [];
  const kind = (method) => (path, params) => {
    sent.push({ method, path, params });
    return Promise.resolve({ data: { error_code: 0 } });
  };
  const layer = {
    getRequest: kind('GET wxcx'),
    postRequest: kind('POST wxcx'),
    getApiRequest: kind('GET api'),
    postApiRequest: kind('POST api'),
    uploadImage: ({ path, ...upload }) => {
      sent.push({ method: 'upload', path, params: upload });
      return Promise.resolve('');
    },
  };
  return { layer, sent };
}

// rows: [name, (api) => the call, method, path, parameters (for an upload: name, filePath, formData)]
export function describeCalls(title, makeApi, rows) {
  describe(title, () => {
    it.each(rows)('%s', async (_, call, method, path, params) => {
      const { layer, sent } = fakeRequestLayer();
      await call(makeApi(layer));
      expect(sent).toEqual([{ method, path, params }]);
    });
  });
}
