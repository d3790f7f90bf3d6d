// Personal centre, profile editor and settings in the built client, signed in through
// the QR login (auto-confirmed) against the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { control, readStored, view, waitUntil, withSignedIn } from '../stack.mjs';

const typed = (data) => JSON.stringify({ type: typeof data, data });

// Starts signed in: consent given, the QR login confirms itself at the first poll.
const withSignedInStack = (body, storage = {}) => withSignedIn({ autoConfirmMs: 0, storage }, body);
const bend = (stack, body) => control(stack, 'switches', body);

const openMine = (page) => page.locator('.tvr-tabbar').getByText('我的').click();
const storedUser = (page) => readStored(page, 'mine_user_info_0');

test('the personal centre shows the cached record first, then the fresh one, and copies the id', async () => {
  const cached = { uid: 1, nickname: '缓存里的名字', student_id: 'CACHE01' };
  await withSignedInStack(async (stack) => {
    const { page, context } = stack;
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stack.url });
    await bend(stack, { path: 'users/detail', delay_ms: 1500, times: 1 });
    await openMine(page);
    await page.getByText('缓存里的名字').waitFor({ timeout: 1000 });
    assert.equal(await page.locator('.user-id-line span').first().textContent(), 'ID: CACHE01');
    await page.getByText('张晓明').waitFor();
    assert.equal((await storedUser(page)).student_id, 'TV20250001');

    await page.getByText('复制').click();
    await page.getByText('学号已复制').waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'TV20250001');
  }, { mine_user_info_0: typed({ uid: 1, nickname: '缓存里的名字', student_id: 'CACHE01' }) });
});

test('我的错题 and 我的收藏 open the record screen under their own names', async () => {
  await withSignedInStack(async (stack) => {
    const { page } = stack;
    await openMine(page);
    for (const name of ['我的错题', '我的收藏']) {
      await view(page).getByText(name, { exact: true }).click();
      await page.waitForURL(/#\/pages\/error_question\/index/);
      await waitUntil(`the ${name} title`, async () => (await page.locator('.tvr-navbar-title').last().textContent()) === name);
      await page.locator('.tvr-navbar-back:visible').click();
      await page.waitForURL(/#\/pages\/mine\/index/);
    }
  });
});

test('an expired session (-100) turns the personal centre into the logged-out card', async () => {
  await withSignedInStack(async (stack) => {
    const { page } = stack;
    await openMine(page);
    await page.getByText('张晓明').waitFor();
    await bend(stack, { path: 'users/detail', error_code: -100, error_reason: '登录已过期' });
    await page.locator('.tvr-tabbar').getByText('首页').click();
    await openMine(page);
    await page.getByText('登录后可查看资料与学习记录').waitFor();
    assert.equal(await page.locator('.user-nickname').textContent(), '暂无名称');
    assert.equal(await page.locator('.user-id-line span').first().textContent(), 'ID: --');
    assert.equal(await page.getByText('复制', { exact: true }).count(), 0);
    assert.equal(await storedUser(page), null, 'the cached record is removed');

    // The login screen must stay put long enough to be seen, so nobody confirms its QR code.
    await control(stack, 'options', { auto_confirm_ms: null });
    await page.getByText('去登录').click();
    await page.getByText('需要登录才能使用').waitFor();
    await page.getByText('立即登录').click();
    await page.waitForURL(/#\/pages\/login\/index/);
  });
});

test('saving the profile with an empty nickname sends "" and keeps the shown name in the cache', async () => {
  await withSignedInStack(async (stack) => {
    const { page } = stack;
    await openMine(page);
    await page.getByText('张晓明').waitFor();
    await page.locator('.mine-user-card').click();
    const nickname = page.locator('input[name=nickname]');
    await nickname.waitFor();
    await page.waitForFunction(() => document.querySelector('input[name=nickname]')?.value === '张晓明');
    await nickname.fill('');
    await page.locator('input[name=unit]').fill('  新的单位 ');
    await page.getByText('女', { exact: true }).click();
    await page.getByText('保存资料').click();
    await page.getByText('保存成功').waitFor();

    const [update] = stack.backend.log.list({ path: 'users/update' });
    assert.deepEqual(
      { nickname: update.payload.nickname, unit: update.payload.unit, sex: update.payload.sex, school: update.payload.school },
      { nickname: '', unit: '新的单位', sex: '2', school: '中国药科大学' },
    );
    const cached = await storedUser(page);
    assert.equal(cached.nickname, '张晓明');
    assert.equal(cached.unit, '新的单位');
    await page.waitForURL(/#\/pages\/mine\/index/);
    await page.locator('.user-nickname').filter({ hasText: '张晓明' }).waitFor();
  });
});

test('settings: "检查更新" explains the desktop has no installer', async () => {
  await withSignedInStack(async (stack) => {
    const { page } = stack;
    await openMine(page);
    await page.getByText('设置', { exact: true }).click();
    await page.getByText('检查更新 (v1.0.0_1)').click();
    await page.getByText('当前平台无需检查原生更新').waitFor();
  });
});

// The backend may hand out a new guest session at logout, or none: either way nobody stays
// signed in, and the personal centre (a tab that stayed alive) drops the previous user's card.
for (const [reply, logoutSwitch, storedAfter] of [
  ['a new guest sid', null, 'guest'],
  ['no sid', { omit: ['sid'] }, 'none'],
]) {
  test(`logout replied to with ${reply} signs out, and the personal centre shows the logged-out card`, async () => {
    await withSignedInStack(async (stack) => {
      const { page } = stack;
      if (logoutSwitch) await bend(stack, { path: 'users/logout', ...logoutSwitch });
      await openMine(page);
      await page.getByText('张晓明').waitFor();
      await page.getByText('设置', { exact: true }).click();
      await page.getByText('退出登录', { exact: true }).last().click();
      await page.getByText('确认退出当前账号吗？').waitFor();
      await page.getByRole('button', { name: '退出', exact: true }).click();
      await page.getByText('已退出登录').waitFor();
      await page.getByText('该功能需要登录后才能使用').waitFor();

      assert.equal(stack.backend.log.list({ path: 'users/logout' }).length, 1);
      const sid = await readStored(page, 'device_sid_0');
      if (storedAfter === 'none') assert.equal(sid, null, 'the signed-in session id is removed');
      else assert.match(sid, /^\d*d/, 'the stored session is the guest one of the reply');
      assert.equal(await storedUser(page), null);

      await page.getByRole('button', { name: '取消', exact: true }).click();
      await view(page).locator('.tvr-navbar-back').click();
      await page.waitForURL(/#\/pages\/mine\/index/);
      await page.getByText('登录后可查看资料与学习记录').waitFor();
      await page.getByText('去登录').waitFor();
      assert.equal(await page.locator('.user-nickname').textContent(), '暂无名称');
      assert.equal(await page.getByText('复制', { exact: true }).count(), 0);
    });
  });
}
