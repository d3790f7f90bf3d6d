// A picture upload of several megabytes goes from the file chooser through the client's
// upload helper and the real proxy to the substitute backend byte for byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { toasts, uploadsTo, view, waitUntil, withSignedIn } from '../stack.mjs';
import { EXPLAIN, atPosition, chapterRoute, slide } from './practice_screen.mjs';

const SIZE = 6 * 1024 * 1024 + 7;

test('a 6 MB file picked for a report reaches the backend intact through the proxy', async () => {
  await withSignedIn({ route: chapterRoute(1102, '&answer_position=8&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 8);
    const first = slide(page).locator('.comment-item').first();
    await first.locator(':scope > .comment-main > .comment-text').click();
    await page.locator('.tvr-sheet-item', { hasText: '举报' }).click();
    const drawer = view(page).locator('.compose-drawer');
    await drawer.waitFor();
    // Bytes that are no picture cannot be re-encoded, so the chooser hands over the file as it is.
    const bytes = randomBytes(SIZE);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), drawer.locator('.compose-add').click()]);
    await chooser.setFiles({ name: 'scan.jpg', mimeType: 'image/jpeg', buffer: bytes });
    await drawer.locator('.compose-picture').waitFor();
    await drawer.locator('textarea').fill('附件很大');
    await drawer.locator('.compose-submit').click();
    await waitUntil('the report sent', async () => (await toasts(page)).includes('提交成功'), 60000);
    const [upload] = await uploadsTo(stack.backend, 'user_comments/update_report');
    assert.deepEqual(upload.files, [{
      field: 'report_image1', name: 'scan.jpg', type: 'image/jpeg', size: SIZE, sha256: createHash('sha256').update(bytes).digest('hex'),
    }]);
    assert.equal(upload.fields.data, `users_comment_id:${await first.getAttribute('data-comment-id')}`);
  });
});
