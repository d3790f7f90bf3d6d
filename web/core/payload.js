// Payload fields and headers that identify client, device and session on every backend call.
import { getSystemInfoSync } from '@/runtime';
import config from './config';
import { getDeviceNo, getDeviceSid } from './device';
import { getStoredChannel, getStoredShareHistoryId } from './share_attribution';
import { getVersionInfoSync } from './version';

const DEFAULT_CHANNEL = 'market_appstore_02';

const isBlank = (value) => value === undefined || value === null || value === '';

function systemInfo() {
  try {
    return getSystemInfoSync() || {};
  } catch {
    return {};
  }
}

const asText = (value) => (isBlank(value) ? '' : String(value));

// wxcx family: the caller's fields plus version, session and attribution; code/pf/an are always ours.
export function buildShortPayload(params = {}) {
  const payload = { ...params };
  const version = getVersionInfoSync();
  if (isBlank(payload.version_code) || Number(payload.version_code) === 0) payload.version_code = version.versionCode;
  if (isBlank(payload.version_name)) payload.version_name = version.versionName;
  const sid = isBlank(payload.sid) ? getDeviceSid() : payload.sid;
  if (isBlank(sid)) delete payload.sid;
  else payload.sid = sid;
  if (isBlank(payload.share_history_id)) {
    const shareId = getStoredShareHistoryId();
    if (shareId) payload.share_history_id = shareId;
  }
  if (isBlank(payload.fr)) {
    const channel = getStoredChannel();
    if (channel) payload.fr = channel;
  }
  payload.code = config.code;
  payload.pf = config.pf;
  payload.an = config.an;
  return payload;
}

// api family: the common fields first, the caller's laid over them.
export function buildApiCommonPayload(extra = {}) {
  const info = systemInfo();
  const version = getVersionInfoSync();
  const payload = {
    code: config.code,
    dno: getDeviceNo(),
    man: asText(info.brand),
    mod: asText(info.model),
    an: config.an,
    h: '',
    fr: getStoredChannel() || DEFAULT_CHANNEL,
    pf: config.pf,
    pf_ver: asText(info.system),
    verc: version.versionCode,
    ver: version.versionName,
    ts: Math.floor(Date.now() / 1000),
    net: 'unknown',
    is_tablet: 0,
    ...extra,
  };
  const sid = isBlank(extra.sid) ? getDeviceSid() : String(extra.sid);
  if (sid) payload.sid = sid;
  else delete payload.sid;
  if (isBlank(payload.share_history_id)) {
    const shareId = getStoredShareHistoryId();
    if (shareId) payload.share_history_id = shareId;
  }
  return payload;
}

// The configured headers win over the kind's (compared without case); no User-Agent is ever sent.
export function buildRequestHeaders(headers = {}) {
  const configured = config.requestHeaders || {};
  const overridden = new Set(Object.keys(configured).map((name) => name.toLowerCase()));
  overridden.add('user-agent');
  const result = {};
  for (const [name, value] of Object.entries(headers)) {
    if (!overridden.has(name.toLowerCase())) result[name] = value;
  }
  for (const [name, value] of Object.entries(configured)) {
    if (name.toLowerCase() !== 'user-agent') result[name] = value;
  }
  return result;
}
