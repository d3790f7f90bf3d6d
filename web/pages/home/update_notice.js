// Reading the home screen's version check reply: a session that has expired, or an
// update to announce (possibly forced), or nothing.
import { isFilled, pick } from '@/core/pick';
import { compareVersions } from '@/core/version';

export const DEFAULT_UPDATE_TITLE = '发现新版本';
export const DEFAULT_UPDATE_CONTENT = '发现新版本，请更新后继续使用。';

const isTrue = (value) => value === true || value === 1 || value === '1' || value === 'true';
const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

export function checkUpdateParams(config, versionName, versionCode) {
  const name = versionName || '1.0.0';
  const code = Number(versionCode) || 0;
  return { pf: config.pf, ver: name, version_name: name, verc: code, version_code: code, code: config.code };
}

// { expired: true, sid } | { update: null } | { update: { title, version, lines, url, force } }
export function readUpdateNotice(reply, client) {
  const nested = isObject(reply?.data) ? reply.data : {};
  // Either place may say so; a 0 at the top level does not hide a 1 inside data.
  if ([reply?.is_expired, nested.is_expired].some((flag) => Number(flag) === 1)) {
    return { expired: true, sid: String(pick(reply, ['sid']) ?? pick(nested, ['sid']) ?? '') };
  }
  const code = reply?.error_code;
  if (isFilled(code) && Number(code) !== 0) return { update: null };
  const source = Object.keys(nested).length ? nested : (reply || {});

  const versionName = String(pick(source, ['version_name', 'latest_version_name', 'ver', 'version']) ?? '');
  const versionCode = Number(pick(source, ['version_code', 'latest_version_code', 'verc'])) || 0;
  const minCode = Number(pick(source, ['min_support_version_code', 'min_version_code'])) || 0;
  const flagged = isTrue(pick(source, ['has_update', 'need_update', 'is_update', 'need_upgrade', 'update']));
  const clientCode = Number(client.versionCode) || 0;

  const hasUpdate = flagged
    || (versionCode > 0 && versionCode > clientCode)
    || (versionName !== '' && compareVersions(versionName, client.versionName) > 0);
  if (!hasUpdate) return { update: null };

  const force = ['force_update', 'is_force', 'force'].some((name) => isTrue(source[name]))
    || (minCode > 0 && clientCode > 0 && clientCode < minCode);
  const rawContent = pick(source, ['content', 'update_content', 'description', 'desc']);
  const content = (Array.isArray(rawContent) ? rawContent.join('\n') : String(rawContent ?? '')) || DEFAULT_UPDATE_CONTENT;
  const url = String(pick(source, ['store_url', 'app_store_url', 'ios_store_url', 'web_url'])
    ?? pick(source, ['download_url', 'package_url', 'apk_url', 'wgt_url', 'url']) ?? '');
  return {
    update: {
      title: String(pick(source, ['title', 'update_title']) ?? DEFAULT_UPDATE_TITLE),
      version: versionName,
      lines: content.split(/\r?\n/).filter((line) => line.trim() !== ''),
      content,
      url,
      force,
    },
  };
}
