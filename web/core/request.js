// The four request kinds. Calls never reject: no HTTP response resolves with an error_code -500 envelope.
// The transport encodes the payload: GET kinds in the query, JSON or form bodies by content type.
// A backend that could not be reached (no reply, or the local proxy's own failure reply)
// reads to the user as one message of ours; the technical reason goes to the console.
import { request as transport, hideLoading } from '@/runtime';
import { REQUEST_TIMEOUT_MS } from '@/runtime/request.js';
import config from './config';
import { decodeBody, isContainer } from './body_decoder';
import { errorJumpLink } from './envelope';
import { setDeviceSid } from './device';
import { maskSessionIds } from './log_mask';
import { navigateByUrl } from './navigation';
import { buildShortPayload, buildApiCommonPayload, buildRequestHeaders } from './payload';
import { isProxyTransportReply } from './proxy_reply';

export { REQUEST_TIMEOUT_MS };
export const NETWORK_FAILURE_TEXT = '网络请求失败，请稍后重试';
const ERROR_JUMP_DELAY_MS = 100;

const WXCX_HEADERS = Object.freeze({
  'Content-Type': 'application/json',
  'Cache-Control': 'max-age = 3600',
  Pragma: 'max-age = 3600',
});
const API_HEADERS = Object.freeze({ 'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8' });

// `shown`: what the user reads; the transport's own message stays in errMsg.
function networkFailureReply(error, shown) {
  const message = (typeof error?.errMsg === 'string' && error.errMsg)
    || (typeof error?.message === 'string' && error.message)
    || NETWORK_FAILURE_TEXT;
  return { data: { error_code: -500, error_reason: shown ?? message }, errMsg: message, raw: error };
}

function unreachedReply(url, error) {
  const reply = networkFailureReply(error, NETWORK_FAILURE_TEXT);
  console.warn('backend not reached:', requestPath(url), reply.errMsg);
  return reply;
}

const requestPath = (url) => String(url ?? '').split('?')[0];

// Any reply's sid becomes the session; -99/-100 with a link jump there after the caller has seen the reply.
function postProcess(data) {
  const envelope = isContainer(data) ? data : {};
  if (envelope.sid !== undefined && envelope.sid !== null && envelope.sid !== '') setDeviceSid(envelope.sid);
  console.log('handleErrorJump', maskSessionIds(data));
  const jumpUrl = errorJumpLink(envelope);
  if (!jumpUrl) return;
  setTimeout(() => {
    Promise.resolve(hideLoading()).catch(() => {});
    navigateByUrl(jumpUrl, { replace: true, requireLogin: false });
  }, ERROR_JUMP_DELAY_MS);
}

async function handleReply(res, url) {
  const response = { ...res };
  try {
    response.data = await decodeBody(res?.data);
  } catch (error) {
    console.warn('response decoding failed', error);
  }
  if (isProxyTransportReply(response)) {
    console.warn('backend not reached:', requestPath(url), response.data.error_reason);
    response.data = { ...response.data, error_reason: NETWORK_FAILURE_TEXT };
  }
  try {
    postProcess(response.data);
  } catch (error) {
    console.warn('response post-processing failed', error);
  }
  return response;
}

// Wraps a callback-style runtime operation into an always-resolving promise with decoding and post-processing.
export function wrapRequest(operation) {
  return (options = {}) => new Promise((resolve) => {
    try {
      const task = operation({
        ...options,
        success: (res) => { handleReply(res, options.url).then(resolve); },
        fail: (error) => resolve(unreachedReply(options.url, error)),
      });
      // The runtime also returns a promise of the same outcome; the callbacks already handle it.
      if (task && typeof task.catch === 'function') task.catch(() => {});
    } catch (error) {
      resolve(networkFailureReply(error));
    }
  });
}

const send = wrapRequest(transport);

// Building the payload reads storage; even a failing store must not make a call throw.
const kind = (base, method, headers, buildPayload) => (path, params = {}) => {
  let options;
  try {
    options = {
      url: config.root[base] + path,
      method,
      header: buildRequestHeaders(headers),
      data: buildPayload(params),
      timeout: REQUEST_TIMEOUT_MS,
    };
  } catch (error) {
    return Promise.resolve(networkFailureReply(error));
  }
  return send(options);
};

export const getRequest = kind('path', 'GET', WXCX_HEADERS, buildShortPayload);
export const postRequest = kind('path', 'POST', WXCX_HEADERS, buildShortPayload);
export const postApiRequest = kind('api_path', 'POST', API_HEADERS, buildApiCommonPayload);
export const getApiRequest = kind('api_path', 'GET', API_HEADERS, buildApiCommonPayload);

const request = { getRequest, postRequest, postApiRequest, getApiRequest };

export default request;
