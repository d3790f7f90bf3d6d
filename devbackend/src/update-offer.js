// What home_uni/check_update_v2 replies in each update mode: no update, a normal or a
// forced one, or an expired session that must log in again.
import { ok } from './envelope.js';
import { isValidDno } from './device-number.js';

const OFFER = {
  version_name: '1.2.0',
  version_code: 5,
  title: '发现新版本',
  content: ['新增历年真题按年份练习', '优化扫码登录速度', '修复若干已知问题'],
};

export function updateReply(mode, { payload, sessions, dnoModulus, baseUrl }) {
  const download = { download_url: `${baseUrl}/download/tavrin-desktop` };
  switch (mode) {
    case 'normal':
      return ok({ data: { has_update: 1, force_update: 0, ...OFFER, ...download } });
    case 'forced':
      return ok({ data: { has_update: 1, force_update: 1, min_support_version_code: OFFER.version_code, ...OFFER, ...download } });
    case 'expired':
      return ok({ is_expired: 1, ...(isValidDno(payload.dno, dnoModulus) && { sid: sessions.guestFor(payload.dno) }) });
    default:
      return ok({ data: { has_update: 0, version_name: String(payload.version_name ?? payload.ver ?? ''), version_code: Number(payload.version_code ?? payload.verc ?? 0) } });
  }
}
