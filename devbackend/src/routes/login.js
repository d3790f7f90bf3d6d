// QR-code login. The image is served by this server and encodes the confirm address,
// so a login can be confirmed by opening it (or by the auto-confirm option).
import { ok, fail } from '../envelope.js';

const DESKTOP_CLIENT_TYPE = '3';

function resultOf(record, { qr, sessions }) {
  const state = qr.state(record);
  if (state !== 'confirmed') return ok({ status: state });
  record.sid ??= sessions.userFor(record.uid);
  const fields = { status: 'confirmed', sid: record.sid };
  if (record.multi) fields.error_url = `app://users/multiple_account_login?login_token=${record.key}`;
  return ok(fields);
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'home_uni/scan_login_qrcode', auth: 'device',
    handle({ payload, qr, baseUrl }) {
      if (String(payload.type) !== DESKTOP_CLIENT_TYPE) return fail(1, '不支持的客户端类型');
      const key = qr.issue();
      return ok({ qr_code_url: `${baseUrl}/qrcode/${key}.png`, scan_key: key, expire_seconds: Math.round(qr.ttlMs / 1000) });
    },
  },
  {
    family: 'api', method: 'POST', path: 'home_uni/scan_login_result', auth: 'device',
    handle(ctx) {
      const record = ctx.qr.find(ctx.payload.scan_key);
      if (!record) return ok({ status: 'invalid' });
      return resultOf(record, ctx);
    },
  },
];
