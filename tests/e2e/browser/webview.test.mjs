// The web-page screen frames backend web pages and carries the stored share attribution.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withStack } from '../stack.mjs';

const route = (address) => `/pages/webview/index?url=${encodeURIComponent(address)}`;

async function framedAddress(address, storage) {
  return withStack({ route: route(address), storage }, async (stack) => {
    await stack.page.locator('.webview-frame, .webview-empty').first().waitFor();
    const frame = stack.page.locator('iframe.webview-frame');
    return (await frame.count()) ? await frame.getAttribute('src') : null;
  });
}

test('the web-page screen adds the stored share_history_id unless the address has one', async () => {
  const storage = { share_history_id0: 'sh42' };
  assert.equal(await framedAddress('https://api.tavrin.app/m/agreement/service', storage),
    'https://api.tavrin.app/m/agreement/service?share_history_id=sh42');
  assert.equal(await framedAddress('https://api.tavrin.app/touch/a?code=tavro&sid=1', storage),
    'https://api.tavrin.app/touch/a?code=tavro&sid=1&share_history_id=sh42');
  assert.equal(await framedAddress('https://api.tavrin.app/touch/a?share_history_id=old', storage),
    'https://api.tavrin.app/touch/a?share_history_id=old');
  assert.equal(await framedAddress('https://api.tavrin.app/touch/a?x=1', {}), 'https://api.tavrin.app/touch/a?x=1');
});

test('the web-page screen refuses an address that is not a web page', async () => {
  assert.equal(await framedAddress('javascript:alert(document.cookie)', {}), null);
});
