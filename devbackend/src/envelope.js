// The response envelope every endpoint replies with, and the HTTP status when it is
// not 200.
export function ok(fields = {}) {
  return { error_code: 0, error_reason: '', ...fields };
}

export function fail(code, reason, fields = {}) {
  return { error_code: code, error_reason: reason, ...fields };
}

const LOGIN_URL = 'app://users/login';

export function sessionExpired() {
  return fail(-100, '登录已失效，请重新登录', { error_url: LOGIN_URL });
}

export class Reply {
  constructor(status, body) {
    this.status = status;
    this.body = body;
  }
}

export function withStatus(status, body) {
  return new Reply(status, body);
}
