// Version of the running client: the build's metadata, overridden by a newer installed
// update package record when one is stored (the desktop client never writes one).
import { getSystemInfoSync } from '@/runtime';
import { appMeta } from './config';
import { STORAGE_KEYS, getStorage } from './storage';

export function compareVersions(a, b) {
  const left = String(a ?? '').split('.');
  const right = String(b ?? '').split('.');
  for (let i = 0; i < Math.max(left.length, right.length); i += 1) {
    const x = Number(left[i]) || 0;
    const y = Number(right[i]) || 0;
    if (x !== y) return x > y ? 1 : -1;
  }
  return 0;
}

const firstText = (record, names) => names.map((n) => record[n]).find((v) => v != null && String(v) !== '') ?? '';
const firstPositive = (record, names) => names.map((n) => Number(record[n])).find((v) => Number.isFinite(v) && v > 0) ?? 0;

function platformName() {
  let platform;
  try {
    platform = String(getSystemInfoSync()?.platform ?? '').toLowerCase();
  } catch {
    platform = '';
  }
  if (platform.includes('ios')) return 'ios';
  if (platform.includes('android')) return 'android';
  return platform || 'unknown';
}

function packageRecord() {
  const record = getStorage(STORAGE_KEYS.runtimeVersionInfo);
  if (!record || typeof record !== 'object') return { name: '', code: 0 };
  return {
    name: String(firstText(record, ['widgetVersionName', 'versionName', 'version'])),
    code: firstPositive(record, ['widgetVersionCode', 'versionCode', 'code']),
  };
}

export function getVersionInfoSync() {
  const nativeName = appMeta.versionName || '1.0.0';
  const nativeCode = firstPositive(appMeta, ['versionCode']) || 100;
  const widget = packageRecord();
  let versionName = nativeName;
  let versionCode = nativeCode;
  if (widget.code > nativeCode) {
    versionCode = widget.code;
    versionName = widget.name || nativeName;
  } else if (widget.name && compareVersions(widget.name, nativeName) > 0) {
    versionName = widget.name;
  }
  return {
    versionName,
    versionCode,
    platform: platformName(),
    nativeVersionName: nativeName,
    nativeVersionCode: nativeCode,
    widgetVersionName: widget.name,
    widgetVersionCode: widget.code,
  };
}

// Without an application installer both readings agree.
export async function getVersionInfo() {
  return getVersionInfoSync();
}
