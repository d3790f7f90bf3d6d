// The local proxy's own replies for a backend it could not reach (or while it is busy): the
// status 400, 502 or 503 with the body {"error_code": -status, "error_reason": "…"}, the
// reason worded by the proxy in English. Its 404 is for paths it does not serve, which the
// client never asks for.
const PROXY_FAILURE_STATUSES = [400, 502, 503];
const PROXY_REASON = /^(proxy upstream failed|read upstream (error|response) failed|read request body failed|desktop proxy is busy)/;

export function isProxyTransportReply(response) {
  const status = Number(response?.statusCode);
  const body = response?.data;
  return PROXY_FAILURE_STATUSES.includes(status) && body !== null && typeof body === 'object'
    && Number(body.error_code) === -status && typeof body.error_reason === 'string' && PROXY_REASON.test(body.error_reason);
}
