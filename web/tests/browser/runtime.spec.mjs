// The page runtime in a real browser, on a small client of its own (./fixture).
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { WEB_ROOT, buildClient, openPage, serveDir } from './harness.mjs';

const FIXTURE = fileURLToPath(new URL('./fixture/', import.meta.url));
const SELECTED = 'rgb(61, 121, 244)';

// Loopback endpoints for the transport tests.
async function fixtureBackend(req, res) {
  const url = new URL(req.url, 'http://x');
  if (url.pathname === '/api/status') {
    res.writeHead(500, { 'content-type': 'application/json' }).end('{"error_code":-1,"error_reason":"坏了"}');
    return true;
  }
  if (url.pathname === '/api/upload') {
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    const form = await new Request('http://x/', { method: 'POST', headers: req.headers, body: Buffer.concat(chunks) }).formData();
    const file = form.get('user_note_image');
    const reply = { sid: form.get('sid'), fileName: file.name, fileText: await file.text() };
    res.writeHead(201, { 'content-type': 'text/plain' }).end(JSON.stringify(reply));
    return true;
  }
  return false;
}

async function screenshot(page, name) {
  const dir = process.env.TVR_SCREENSHOT_DIR;
  if (dir) await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

const visibleText = (page, selector) => page.locator(selector).filter({ visible: true }).first().textContent();
const events = (page) => page.evaluate(() => window.events);
const waitForEvent = (page, name) => page.waitForFunction((n) => window.events.includes(n), name, { timeout: 5000 });

export default function register(suite) {
  let served;
  const fixtureUrl = async () => {
    if (!served) {
      served = (async () => {
        const built = await buildClient(FIXTURE);
        const server = await serveDir(built.outDir, { mounts: { '/static/': path.join(WEB_ROOT, 'static') }, handle: fixtureBackend });
        suite.after(async () => {
          await server.close();
          await built.remove();
        });
        return server.url;
      })();
    }
    return served;
  };

  async function open(browser, hash = '', options) {
    const opened = await openPage(browser, `${await fixtureUrl()}/${hash}`, options);
    await opened.page.waitForSelector('.tvr-page');
    return opened;
  }

  async function withPage(browser, hash, fn, options) {
    const opened = await open(browser, hash, options);
    try {
      await fn(opened.page, opened);
      assert.deepEqual(opened.errors, [], 'no page errors');
    } finally {
      await opened.close();
    }
  }

  suite.test('launch on a tab page: its bar, the tab bar and the icons', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      const bar = page.locator('.tvr-navbar').filter({ visible: true });
      assert.equal((await bar.boundingBox()).height, 44);
      assert.equal(await bar.locator('.tvr-navbar-title').textContent(), '首页');
      assert.equal(await bar.locator('.tvr-navbar-back').count(), 0);
      const tabs = page.locator('.tvr-tabbar');
      assert.equal((await tabs.boundingBox()).height, 50);
      assert.deepEqual(await tabs.locator('.tvr-tabbar-item span').allTextContents(), ['首页', '我的']);
      assert.equal(await tabs.locator('.tvr-tabbar-item').first().evaluate((el) => getComputedStyle(el).color), SELECTED);
      const icons = await tabs.locator('img').evaluateAll((imgs) => imgs.map((img) => [img.complete, img.naturalWidth, img.getAttribute('src')]));
      assert.deepEqual(icons, [
        [true, 48, '/static/icons/tab-home-active.png'],
        [true, 48, '/static/icons/tab-mine.png'],
      ]);
    }));

  suite.test('push keeps the page below alive; back shows it again as it was', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.click('.add');
      await page.click('.add');
      await page.click('.open-detail');
      await page.waitForSelector('.detail', { state: 'visible' });
      assert.equal(await page.textContent('.q'), 'a b');
      assert.equal(await page.textContent('.u'), '%2Fpages%2Fx');
      assert.equal(new URL(page.url()).hash, '#/pages/detail/index?q=a+b&u=%2Fpages%2Fx');
      // A page without its own bar settings takes the global black bar and title.
      const bar = page.locator('.tvr-navbar').filter({ visible: true });
      assert.equal(await bar.locator('.tvr-navbar-title').textContent(), 'Tavrin');
      assert.equal(await bar.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(0, 0, 0)');
      assert.equal(await page.locator('.tvr-tabbar').count(), 0);
      assert.equal(await page.locator('.home').count(), 1, 'the covered page stays mounted');
      await screenshot(page, 'detail');
      await bar.locator('.tvr-navbar-back').click();
      await page.waitForSelector('.home', { state: 'visible' });
      assert.equal(await page.textContent('.count'), '已点击 2 次');
      assert.equal(new URL(page.url()).hash, '#/pages/home/index');
      assert.deepEqual(await events(page), ['home:onLoad', 'home:onShow', 'home:onHide', 'detail:onLoad', 'detail:onUnload', 'home:onShow']);
    }));

  suite.test('tab switch keeps the tab page; refused navigations leave the page', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.click('.add');
      await page.click('.tvr-tabbar-item:has-text("我的")');
      await page.waitForSelector('.mine', { state: 'visible' });
      assert.equal(await page.locator('.tvr-tabbar-item').nth(1).evaluate((el) => getComputedStyle(el).color), SELECTED);
      assert.equal(await page.locator('.tvr-tabbar-item img').nth(1).getAttribute('src'), '/static/icons/tab-mine-active.png');
      await page.click('.tvr-tabbar-item:has-text("首页")');
      await page.waitForSelector('.home', { state: 'visible' });
      assert.equal(await page.textContent('.count'), '已点击 1 次');
      await waitForEvent(page, 'home:onTabItemTap:0');
      const refusals = await page.evaluate(async () => {
        const attempts = [
          () => window.tvr.navigateTo({ url: '/pages/mine/index' }),
          () => window.tvr.switchTab({ url: '/pages/detail/index' }),
          () => window.tvr.navigateTo({ url: '/pages/nowhere/index' }),
        ];
        const out = [];
        for (const attempt of attempts) out.push(await attempt().then(() => 'opened', (err) => err.errMsg));
        return out;
      });
      assert.deepEqual(refusals, [
        'navigateTo:fail can not navigateTo a tabbar page',
        'switchTab:fail can not switch to no-tabBar page',
        'navigateTo:fail page "/pages/nowhere/index" is not found',
      ]);
      assert.equal(new URL(page.url()).hash, '#/pages/home/index');
    }));

  suite.test('an unknown address at launch opens the start page', ({ browser }) =>
    withPage(browser, '#/pages/gone/index?x=1', async (page) => {
      await page.waitForSelector('.start', { state: 'visible' });
      assert.equal(new URL(page.url()).hash, '#/pages/start/index');
      assert.deepEqual(await events(page), ['start:onLoad:{}']);
    }));

  suite.test('plain toast lasts 1.5 s and lets clicks through; a masked toast blocks them', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      // How long the toast stays is measured inside the page, free of the test's round trips.
      const shownFor = page.evaluate(
        () =>
          new Promise((resolve) => {
            const started = performance.now();
            window.tvr.showToast({ title: '保存成功' });
            const timer = setInterval(() => {
              if (document.querySelector('.tvr-toast')) return;
              clearInterval(timer);
              resolve(performance.now() - started);
            }, 20);
          }),
      );
      const toast = page.locator('.tvr-toast');
      assert.equal(await toast.textContent(), '保存成功');
      await page.click('.add');
      assert.equal(await page.textContent('.count'), '已点击 1 次');
      await screenshot(page, 'toast');
      const elapsed = await shownFor;
      assert.ok(elapsed >= 1500 && elapsed < 2200, `shown for ${elapsed} ms`);

      await page.evaluate(() => window.tvr.showToast({ title: '请稍候', icon: 'none', duration: 5000, mask: true }));
      const box = await page.locator('.add').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      assert.equal(await page.textContent('.count'), '已点击 1 次', 'the mask took the click');
      await page.evaluate(() => window.tvr.hideToast());
      await toast.waitFor({ state: 'detached', timeout: 1500 });
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      assert.equal(await page.textContent('.count'), '已点击 2 次');
    }));

  suite.test('modal: the primary button has focus, Enter confirms, Escape cancels, input comes back', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      const ask = (options) => page.evaluate((o) => (window.answer = window.tvr.showModal(o)) && null, options);
      const answer = () => page.evaluate(() => window.answer);

      await ask({ title: '退出登录', content: '确认退出当前账号吗？', confirmText: '退出', confirmColor: '#2e6ff2' });
      await page.waitForSelector('.tvr-modal');
      await page.waitForFunction(() => document.activeElement?.textContent === '退出');
      await screenshot(page, 'modal');
      await page.keyboard.press('Enter');
      assert.deepEqual(await answer(), { confirm: true, cancel: false, errMsg: 'showModal:ok' });

      await ask({ title: '提示', content: '确定吗？' });
      await page.waitForSelector('.tvr-modal');
      await page.keyboard.press('Escape');
      assert.deepEqual(await answer(), { confirm: false, cancel: true, errMsg: 'showModal:ok' });
      await page.locator('.tvr-modal').waitFor({ state: 'detached' });

      await ask({ title: '备注', editable: true, placeholderText: '请输入' });
      await page.waitForFunction(() => document.activeElement?.classList.contains('tvr-modal-input'));
      await page.keyboard.type('第二章');
      await page.keyboard.press('Enter');
      assert.deepEqual(await answer(), { confirm: true, cancel: false, content: '第二章', errMsg: 'showModal:ok' });
    }));

  suite.test('action sheet answers the tapped index, or fails on cancel', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      const ask = () =>
        page.evaluate(() => {
          window.answer = window.tvr.showActionSheet({ itemList: ['回复', '复制(仅文字)', '举报'] }).catch((err) => err);
        });
      await ask();
      await page.click('.tvr-sheet-item:has-text("复制(仅文字)")');
      assert.deepEqual(await page.evaluate(() => window.answer), { tapIndex: 1, errMsg: 'showActionSheet:ok' });
      await ask();
      await page.click('.tvr-sheet-cancel');
      assert.deepEqual(await page.evaluate(() => window.answer), { errMsg: 'showActionSheet:fail cancel' });
    }));

  suite.test('swiper follows a mouse drag; scroll view reaches its end and scrolls an item into view', ({ browser }) =>
    withPage(browser, '#/pages/widgets/index', async (page) => {
      const banner = await page.waitForSelector('.banner');
      const box = await banner.boundingBox();
      await page.mouse.move(box.x + box.width * 0.8, box.y + 80);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width * 0.5, box.y + 82, { steps: 8 });
      const midDrag = await page.evaluate(() => window.lastTransition);
      assert.ok(midDrag.dx < -200 && midDrag.dx > -400, `transition follows the finger: ${midDrag.dx}`);
      await page.mouse.move(box.x + box.width * 0.3, box.y + 82, { steps: 4 });
      await page.mouse.up();
      await waitForEvent(page, 'swiper:change:1:touch:banner');
      await page.waitForFunction(() => Math.abs(document.querySelector('.slide-2').getBoundingClientRect().left) < 1);
      assert.equal(await page.locator('.tvr-swiper-dot').nth(1).evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(0, 0, 0)');

      await page.locator('.list').evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
      await waitForEvent(page, 'scroll:lower');
      await page.evaluate(() => {
        const pages = window.tvr.getCurrentPages();
        pages[pages.length - 1].$vm.setData({ target: 'item-12' });
      });
      await page.waitForFunction(() => {
        const list = document.querySelector('.list').getBoundingClientRect();
        return Math.abs(document.querySelector('#item-12').getBoundingClientRect().top - list.top) < 2;
      });
      await screenshot(page, 'widgets');
    }));

  suite.test('pulling a refreshable page down runs its refresh until it stops', ({ browser }) =>
    withPage(browser, '#/pages/refresh/index', async (page) => {
      await page.waitForSelector('.refresh');
      await page.mouse.move(480, 200);
      await page.mouse.down();
      await page.mouse.move(480, 380, { steps: 10 });
      await page.mouse.up();
      await waitForEvent(page, 'refresh:onPullDownRefresh');
      await page.waitForFunction(() => document.querySelector('.tvr-refresh').getBoundingClientRect().height === 0);
      await page.locator('.tvr-page-body').filter({ visible: true }).evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
      await waitForEvent(page, 'refresh:onReachBottom');
    }));

  suite.test('a paged list too short for the window asks for pages until it fills it, then waits for a scroll', ({ browser }) =>
    withPage(browser, '#/pages/paged/index', async (page) => {
      const body = page.locator('.tvr-page-body').filter({ visible: true });
      await page.waitForFunction(() => {
        const el = [...document.querySelectorAll('.tvr-page-body')].find((b) => b.offsetParent);
        return el && el.scrollHeight > el.clientHeight + 50;
      }, null, { timeout: 5000 });
      // Settled: no further page is asked for while the end is out of view.
      const asked = (await events(page)).filter((e) => e.startsWith('paged:more'));
      await page.waitForTimeout(300);
      assert.deepEqual((await events(page)).filter((e) => e.startsWith('paged:more')), asked);
      const { scrollHeight, clientHeight } = await body.evaluate((el) => ({ scrollHeight: el.scrollHeight, clientHeight: el.clientHeight }));
      // Each page is 180 px: the pages that filled the window, and not one more.
      assert.equal(asked.length, Math.ceil((clientHeight + 51) / 180) - 1, `${asked} for ${clientHeight} px`);
      assert.ok(scrollHeight - clientHeight < 180 + 50);
      await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
      await waitForEvent(page, `paged:more:${asked.length + 2}`);
    }));

  suite.test('a covered page keeps its scroll position', ({ browser }) =>
    withPage(browser, '#/pages/refresh/index', async (page) => {
      await page.waitForSelector('.refresh');
      const body = page.locator('.tvr-page-body').filter({ visible: true });
      await body.evaluate((el) => el.scrollTo({ top: 300 }));
      await page.evaluate(() => window.tvr.navigateTo({ url: '/pages/detail/index?q=x' }));
      await page.waitForSelector('.detail', { state: 'visible' });
      await page.locator('.tvr-navbar-back').filter({ visible: true }).click();
      await page.waitForSelector('.refresh', { state: 'visible' });
      assert.equal(await page.locator('.tvr-page-body').filter({ visible: true }).evaluate((el) => el.scrollTop), 300);
    }));

  suite.test('transport: a 500 is a reply; a multipart upload reaches the server', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      const [reply, upload] = await page.evaluate(async () => {
        const res = await window.tvr.request({ url: '/api/status', method: 'POST', data: { a: 1 } });
        const up = await window.tvr.uploadFile({
          url: '/api/upload',
          file: new File(['笔记图片'], 'note.png', { type: 'image/png' }),
          name: 'user_note_image',
          formData: { sid: 's-1' },
          header: { 'Content-Type': 'application/json' },
        });
        return [res, up];
      });
      assert.equal(reply.statusCode, 500);
      assert.deepEqual(reply.data, { error_code: -1, error_reason: '坏了' });
      assert.equal(reply.errMsg, 'request:ok');
      assert.equal(upload.statusCode, 201);
      assert.deepEqual(JSON.parse(upload.data), { sid: 's-1', fileName: 'note.png', fileText: '笔记图片' });
    }));

  suite.test('storage keeps text exactly as written across a reload', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.evaluate(() => {
        window.tvr.setStorageSync('n', '5');
        window.tvr.setStorageSync('q', '"x"');
        window.tvr.setStorageSync('o', { list: [1, true] });
      });
      await page.reload();
      await page.waitForSelector('.home');
      const read = await page.evaluate(() => ['n', 'q', 'o', 'none'].map((k) => window.tvr.getStorageSync(k)));
      assert.deepEqual(read, ['5', '"x"', '{"list":[1,true]}', '']);
    }));

  suite.test('window resizes are reported once, after they stop', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      await page.setViewportSize({ width: 1000, height: 800 });
      // Three resize events 20 ms apart, timed inside the page so that the test's own
      // round trips cannot stretch the gaps.
      const reports = await page.evaluate(
        () =>
          new Promise((resolve) => {
            const seen = [];
            let last = 0;
            window.tvr.onWindowResize((r) => seen.push({ width: r.size.windowWidth, after: performance.now() - last }));
            [0, 20, 40].forEach((at) =>
              setTimeout(() => {
                last = performance.now();
                window.dispatchEvent(new Event('resize'));
              }, at),
            );
            setTimeout(() => resolve(seen), 400);
          }),
      );
      assert.equal(reports.length, 1, JSON.stringify(reports));
      assert.equal(reports[0].width, 1000);
      assert.ok(reports[0].after >= 49, `reported ${reports[0].after} ms after the last resize`);
      const info = await page.evaluate(() => window.tvr.getWindowInfo());
      assert.equal(info.windowHeight, 800 - 44 - 50, 'the page height leaves out the bars');
    }));

  suite.test('the share button copies the address and says so', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page, { context }) => {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await page.click('.share');
      assert.equal(await visibleText(page, '.tvr-toast'), '当前平台已复制分享链接');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), page.url());
    }));

  suite.test('picked images come back as readable addresses, large ones scaled down on white', ({ browser }) =>
    withPage(browser, '#/pages/home/index', async (page) => {
      await page.waitForSelector('.home');
      const photo = Buffer.from(
        await page.evaluate(() => {
          const canvas = document.createElement('canvas');
          canvas.width = 3200;
          canvas.height = 1600;
          const g = canvas.getContext('2d');
          for (let x = 0; x < 3200; x += 40) {
            g.fillStyle = `hsl(${x % 360}, 70%, 50%)`;
            g.fillRect(x, 0, 40, 1600);
          }
          // A transparent corner, as screenshots and icons have.
          g.clearRect(0, 0, 400, 400);
          return canvas.toDataURL('image/png').split(',')[1];
        }),
        'base64',
      );
      const [chooser] = await Promise.all([
        page.waitForEvent('filechooser'),
        page.evaluate(() => {
          window.picked = window.tvr.chooseImage({ count: 1, sizeType: ['compressed'] });
        }),
      ]);
      await chooser.setFiles({ name: 'photo.png', mimeType: 'image/png', buffer: photo });
      const result = await page.evaluate(async () => {
        const { tempFilePaths, tempFiles, errMsg } = await window.picked;
        const img = new Image();
        img.src = tempFilePaths[0];
        await img.decode();
        const probe = document.createElement('canvas').getContext('2d');
        probe.drawImage(img, 0, 0);
        const corner = [...probe.getImageData(50, 50, 1, 1).data];
        const upload = await window.tvr.uploadFile({ url: '/api/upload', filePath: tempFilePaths[0], name: 'user_note_image', formData: { sid: 's' } });
        return { errMsg, width: img.naturalWidth, height: img.naturalHeight, type: tempFiles[0].file.type, corner, size: tempFiles[0].size, upload: JSON.parse(upload.data) };
      });
      assert.equal(result.errMsg, 'chooseImage:ok');
      assert.deepEqual([result.width, result.height, result.type], [1600, 800, 'image/jpeg']);
      assert.ok(result.size < photo.length);
      assert.ok(result.corner.slice(0, 3).every((v) => v > 240), `transparent parts turn white, not black: ${result.corner}`);
      assert.equal(result.upload.fileName, 'photo.jpg');
    }));
}
