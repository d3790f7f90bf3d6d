// @vitest-environment jsdom
// Picture uploads through the runtime's real multipart transport: what goes on the wire and
// what comes back.
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';

const { uploadImage, uploadedImageUrl } = await import('../../../core/upload.js');
const config = (await import('../../../core/config.js')).default;
const { setDeviceSid } = await import('../../../core/device.js');

const PICTURE = 'data:image/jpeg;base64,/9j/AAAA';
let sent;

function stubNetwork(reply) {
  vi.stubGlobal('fetch', vi.fn(async (url, init = {}) => {
    // jsdom's FormData takes only jsdom's own Blob.
    if (String(url).startsWith('data:')) return { blob: async () => new Blob([new Uint8Array([255, 216, 0, 0])], { type: 'image/jpeg' }) };
    sent.push({ url, headers: init.headers, body: init.body });
    return reply();
  }));
}

beforeEach(() => {
  localStorage.clear();
  setDeviceSid('s42');
  sent = [];
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('uploadImage', () => {
  it('posts the picture with the common fields to the API base and answers the stored address', async () => {
    stubNetwork(() => new Response('{"error_code":0,"image_url":"https://cdn.test/a.jpg"}'));
    const url = await uploadImage({ path: 'user_comments/update_image', name: 'user_comment_image', filePath: PICTURE, formData: { user_comment_id: '77' } });
    expect(url).toBe('https://cdn.test/a.jpg');
    expect(sent).toHaveLength(1);
    expect(sent[0].url).toBe(`${config.root.api_path}user_comments/update_image`);
    const form = sent[0].body;
    expect(Object.fromEntries([...form].filter(([, v]) => typeof v === 'string'))).toEqual({
      sid: 's42', code: config.code, pf: config.pf, an: config.an, user_comment_id: '77',
    });
    const file = form.get('user_comment_image');
    expect(file.size).toBe(4);
    expect(Object.keys(sent[0].headers).some((h) => h.toLowerCase() === 'content-type')).toBe(false);
  });

  it.each([
    ['an HTTP error', () => new Response('{"image_url":"x"}', { status: 500 })],
    ['a body that is not JSON', () => new Response('<html>')],
    ['no reply at all', () => { throw new TypeError('Failed to fetch'); }],
  ])('resolves with "" after %s', async (_, reply) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    stubNetwork(reply);
    expect(await uploadImage({ path: 'user_comments/update_report', name: 'report_image1', filePath: PICTURE })).toBe('');
  });
});

describe('uploadedImageUrl', () => {
  it.each([
    ['{"image_url":"a.png"}', 'a.png'],
    ['{"data":{"image_url":"b.png"}}', 'b.png'],
    [{ image_url: '', data: { image_url: 'c.png' } }, 'c.png'],
    ['{"error_code":1}', ''],
    ['{"image_url":{"x":1}}', ''],
    ['garbage', ''],
    [null, ''],
  ])('%j → %j', (body, expected) => {
    expect(uploadedImageUrl(body)).toBe(expected);
  });
});
