// The home a signed-in user last saw, kept so that the next start paints it at once and the
// backend's replies then bring it up to date. It belongs to one session and one exam: a
// snapshot of another session (a switched account, a new login) or of another exam is never
// shown. The session is named by a digest, so the stored snapshot adds no copy of the id.
import MD5 from 'crypto-js/md5';

const VERSION = 1;

const ownerOf = (sid) => MD5(String(sid)).toString();

const isText = (value) => typeof value === 'string';
const isRecordList = (value) => Array.isArray(value) && value.every((item) => item !== null && typeof item === 'object');

// What to store once a home load has shown `record` ({ examId, examName, banners,
// quickEntries }) and its `examMenus`, for the session `sid`; null when there is nothing to keep.
export function makeHomeSnapshot(sid, record, examMenus) {
  if (!sid || !(record.examId > 0)) return null;
  return {
    version: VERSION,
    owner: ownerOf(sid),
    examId: record.examId,
    examName: record.examName,
    banners: record.banners,
    quickEntries: record.quickEntries,
    examMenus,
  };
}

// The stored `snapshot` as the screen's data ({ examId, examName, banners, quickEntries,
// examMenus }) when it is the session `sid`'s for the exam `examId`, else null. Stored data
// of any other shape (an older client's, a damaged entry) is never shown.
export function readHomeSnapshot(snapshot, sid, examId) {
  if (snapshot === null || typeof snapshot !== 'object' || snapshot.version !== VERSION) return null;
  if (!sid || snapshot.owner !== ownerOf(sid) || !(examId > 0) || snapshot.examId !== examId) return null;
  const { examName, banners, quickEntries, examMenus } = snapshot;
  if (!isText(examName) || !isRecordList(banners) || !isRecordList(quickEntries) || !isRecordList(examMenus)) return null;
  if (!examMenus.every((menu) => Array.isArray(menu.list))) return null;
  return { examId, examName, banners, quickEntries, examMenus };
}
