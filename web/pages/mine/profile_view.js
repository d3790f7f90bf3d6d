// The user record as the personal centre, profile editor and settings show it.

export const DEFAULT_NICKNAME = '暂无名称';
export const NO_STUDENT_ID = '--';

const FIELDS = {
  nickname: ['nickname', 'name', 'real_name', 'user_name', 'mobile'],
  studentId: ['student_id', 'student_no', 'student_number', 'school_no', 'xuehao', 'uid', 'id'],
  avatar: ['avatar_url', 'avatar_big_url', 'avatar_small_url', 'avatar_100x100_url', 'avatar_60x60_url'],
};

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

function firstText(record, names, fallback) {
  const name = names.find((candidate) => record[candidate] !== undefined && record[candidate] !== null && record[candidate] !== '');
  return name === undefined ? fallback : String(record[name]);
}

// The avatar stays empty when the record has none; the screens draw their own default.
export function profileView(raw) {
  const record = isObject(raw) ? raw : {};
  const sex = Number(record.sex);
  return {
    nickname: firstText(record, FIELDS.nickname, DEFAULT_NICKNAME),
    studentId: firstText(record, FIELDS.studentId, NO_STUDENT_ID),
    avatar: firstText(record, FIELDS.avatar, ''),
    mobile: firstText(record, ['mobile'], '--'),
    sex: [1, 2].includes(sex) ? sex : 0,
    unit: firstText(record, ['unit'], ''),
    school: firstText(record, ['school'], ''),
    department: firstText(record, ['department'], ''),
    raw: record,
  };
}

export function isExpiredSession(reply) {
  return [-100, -200].includes(Number(reply?.error_code));
}

// users/detail: success is code 0 or a reply that plainly carries a user.
export function readUserDetailReply(reply) {
  const body = isObject(reply) ? reply : {};
  const code = body.error_code;
  const ok = (typeof code === 'number' || (typeof code === 'string' && code.trim() !== '')) && Number(code) === 0
    || ['user_info', 'nickname', 'uid', 'id'].some((name) => body[name] !== undefined);
  if (!ok) return { ok: false };
  const record = [body.user_info, body.data].find(isObject) || body;
  return { ok: true, record };
}

export function editorForm(view) {
  return {
    nickname: view.nickname === DEFAULT_NICKNAME ? '' : view.nickname,
    sex: view.sex,
    unit: view.unit,
    school: view.school,
    department: view.department,
  };
}

export function updateFields(form) {
  return {
    nickname: form.nickname || '',
    sex: Number(form.sex) || 0,
    unit: form.unit || '',
    school: form.school || '',
    department: form.department || '',
  };
}

// After a save the cache holds the sent fields; an empty nickname keeps the one on show
// (the placeholder is no nickname, so it is not kept).
export function savedRecord(cached, raw, sent, shownNickname) {
  const kept = shownNickname === DEFAULT_NICKNAME ? '' : shownNickname;
  return { ...cached, ...raw, ...sent, nickname: sent.nickname || kept };
}

export function updateRowName(versionName, versionCode) {
  const name = versionName || '1.0.0';
  const code = Number(versionCode) || 0;
  return code ? `检查更新 (v${name}_${code})` : `检查更新 (v${name})`;
}
