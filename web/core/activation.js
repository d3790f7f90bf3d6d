// Device activation: "devices/active" hands the device its first session id.
// Callers share one activation under way; network trouble is retried twice.
import { request as transport } from '@/runtime';
import config from './config';
import { decodeBody, isContainer } from './body_decoder';
import { clearDeviceSid, getDeviceSid, setDeviceSid, setProtocolAccepted } from './device';
import { buildApiCommonPayload, buildRequestHeaders } from './payload';
import { REQUEST_TIMEOUT_MS } from './request';

const MAX_ACTIVATION_ATTEMPTS = 3;
const ACTIVATION_RETRY_STEP_MS = 1200;
const RETRYABLE_REASONS = ['unable to resolve host', 'timeout', 'timed out', 'request:fail abort', 'network', 'statuscode:-1'];
const NOT_READY_REASONS = ['unable to resolve host', 'timed out', 'timeout', 'statuscode:-1'];
const NOT_READY_MESSAGE = '网络未就绪，请确认模拟器或手机已联网后重试';
const NO_ERROR_MESSAGE = '设备初始化失败，请稍后重试';

let activationUnderway = null;
let lastErrorMessage = '';
let forcedReactivationUsed = false;

const mentionsAny = (text, needles) => needles.some((needle) => text.toLowerCase().includes(needle));
const delay = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const isFilled = (value) => value !== undefined && value !== null && String(value).trim() !== '';

// The envelope allows a code as decimal text; NaN when there is none.
function errorCodeOf(envelope) {
  const code = envelope.error_code;
  if (typeof code === 'number') return code;
  return typeof code === 'string' && /^\s*-?\d+\s*$/.test(code) ? Number(code) : Number.NaN;
}

async function sendAttempt() {
  try {
    const res = await transport({
      url: `${config.root.api_path}devices/active`,
      method: 'POST',
      header: buildRequestHeaders({ 'content-type': 'application/x-www-form-urlencoded' }),
      data: buildApiCommonPayload(),
      timeout: REQUEST_TIMEOUT_MS,
    });
    return res?.data;
  } catch (error) {
    return { error_code: -500, error_reason: error?.errMsg || error?.message || '设备激活失败，请检查网络' };
  }
}

function shouldRetry(body, attempt) {
  return isContainer(body) && body.error_code === -500 && typeof body.error_reason === 'string'
    && mentionsAny(body.error_reason, RETRYABLE_REASONS) && attempt < MAX_ACTIVATION_ATTEMPTS;
}

async function sendWithRetries() {
  for (let attempt = 1; ; attempt += 1) {
    const body = await sendAttempt();
    if (!shouldRetry(body, attempt)) return body;
    await delay(ACTIVATION_RETRY_STEP_MS * attempt);
  }
}

async function decodeActivationBody(body) {
  const decoded = await decodeBody(body, {
    onDecipherError: (error) => console.warn('devices/active decrypt failed', error),
  });
  return isContainer(decoded) && !Array.isArray(decoded) ? decoded : {};
}

function findSid(envelope) {
  const candidates = [
    envelope.sid, envelope.data?.sid, envelope.device_sid, envelope.data?.device_sid,
    envelope.session_id, envelope.data?.session_id, envelope.result?.sid, envelope.result?.data?.sid,
  ];
  const sid = candidates.find(isFilled);
  return sid === undefined ? '' : String(sid);
}

function refusalMessage(reason) {
  const text = isFilled(reason) ? String(reason) : '设备激活失败';
  return mentionsAny(text, NOT_READY_REASONS) ? NOT_READY_MESSAGE : text;
}

async function activate() {
  const envelope = await decodeActivationBody(await sendWithRetries());
  const sid = findSid(envelope);
  const code = errorCodeOf(envelope);
  if (code === -1 && !isFilled(envelope.error_reason) && !sid) {
    console.warn('activate device returned empty business error, continue without sid');
    lastErrorMessage = '';
    return true;
  }
  if (!Number.isNaN(code) && code !== 0) {
    lastErrorMessage = refusalMessage(envelope.error_reason);
    // A device the backend wants reinstalled gets one fresh activation per page life, without its old sid.
    if (lastErrorMessage.includes('卸载') && lastErrorMessage.includes('安装') && !forcedReactivationUsed) {
      forcedReactivationUsed = true;
      clearDeviceSid();
      return activate();
    }
    return false;
  }
  if (sid) setDeviceSid(sid);
  else console.warn('activate device success without sid, continue startup flow');
  lastErrorMessage = '';
  return true;
}

export function tryActivateDevice({ forceRefresh = false } = {}) {
  if (!forceRefresh && getDeviceSid()) return Promise.resolve(true);
  if (!activationUnderway) {
    activationUnderway = activate()
      .catch((error) => {
        lastErrorMessage = error?.message || '设备激活失败';
        return false;
      })
      .finally(() => { activationUnderway = null; });
  }
  return activationUnderway;
}

export function acceptProtocolAndActivate() {
  setProtocolAccepted(true);
  return tryActivateDevice();
}

export function getLastActivationErrorMessage() {
  return lastErrorMessage || NO_ERROR_MESSAGE;
}
