// The built client (web/dist) as the shell serves it: the runtime with the real registry.
import assert from 'node:assert/strict';
import { openPage, servedDist } from './harness.mjs';

export default function register(suite) {
  const distUrl = () => servedDist(suite);

  suite.test('built client: an unknown address goes through the start page; the tab icons are in the build', async ({ browser }) => {
    const base = await distUrl();
    for (const icon of ['tab-home', 'tab-home-active', 'tab-mine', 'tab-mine-active']) {
      const response = await fetch(`${base}/static/icons/${icon}.png`);
      assert.equal(response.status, 200, icon);
      assert.equal(response.headers.get('content-type'), 'image/png');
    }
    // Every address the router writes, in order.
    const recordAddresses = () => {
      window.__addresses = [];
      const replace = history.replaceState.bind(history);
      history.replaceState = (state, title, address) => {
        window.__addresses.push(String(address));
        replace(state, title, address);
      };
    };
    const { page, errors, close } = await openPage(browser, `${base}/#/pages/gone/index`, { beforeLoad: recordAddresses });
    try {
      // Without a stored session the start page sends the user on to login.
      await page.waitForFunction(() => location.hash.startsWith('#/pages/login/index'), null, { timeout: 15000 });
      assert.equal((await page.evaluate(() => window.__addresses))[0], '#/pages/start/index');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
      assert.equal(await page.title(), 'Tavrin');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}
