// The signed-in user's profile, logout and the choice between accounts that share a
// phone number.
import { ok, fail } from '../envelope.js';
import { isValidDno } from '../device-number.js';

const PROFILE_FIELDS = ['nickname', 'unit', 'school', 'department'];
const MAX_TEXT = 30;

function publicProfile(profile) {
  const { linked, ...rest } = profile;
  return rest;
}

function accountRow(profile) {
  return { uid: String(profile.uid), avatar_small_url: profile.avatar_small_url, nickname: profile.nickname };
}

export const routes = [
  {
    family: 'api', method: 'GET', path: 'users/detail', auth: 'user',
    handle({ session, store }) {
      const profile = store.profile(session.uid);
      if (!profile) return fail(1, '用户不存在');
      return ok({ user_info: publicProfile(profile) });
    },
  },
  {
    family: 'api', method: 'POST', path: 'users/update', auth: 'user',
    handle({ payload, session, store }) {
      const sex = Number(payload.sex ?? 0);
      if (![0, 1, 2].includes(sex)) return fail(1, '性别参数错误');
      const fields = { sex };
      for (const name of PROFILE_FIELDS) {
        const value = String(payload[name] ?? '').trim();
        if (value.length > MAX_TEXT) return fail(1, `内容过长，最多${MAX_TEXT}个字`);
        fields[name] = value;
      }
      // An empty nickname leaves the current one in place.
      if (!fields.nickname) delete fields.nickname;
      store.updateProfile(session.uid, fields);
      return ok({ error_reason: '保存成功' });
    },
  },
  {
    family: 'api', method: 'POST', path: 'users/logout', auth: 'user',
    handle({ payload, session, sessions, dnoModulus }) {
      sessions.revoke(session.sid);
      return isValidDno(payload.dno, dnoModulus) ? ok({ sid: sessions.guestFor(payload.dno) }) : ok();
    },
  },
  {
    // Without `uid` the accounts to choose from (inside `data`, with a row lacking a uid
    // as the backend sometimes sends); with `uid` a new session for that account.
    family: 'api', method: 'POST', path: 'users/multiple_account_login', auth: 'user',
    handle({ payload, session, sessions, store }) {
      const own = store.profile(session.uid);
      const choices = [own.uid, ...own.linked];
      if (!payload.uid) {
        const rows = choices.map((uid) => accountRow(store.profile(uid)));
        return ok({ users: [], data: { users: [...rows, { uid: ' ', avatar_small_url: '' }] } });
      }
      const uid = Number(payload.uid);
      if (!choices.includes(uid)) return fail(1, '账号不存在或不属于当前登录用户');
      sessions.revoke(session.sid);
      return ok({ sid: sessions.userFor(uid) });
    },
  },
];
