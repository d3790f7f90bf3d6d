// Typed local storage on top of the runtime's plain-text store, and the table of every key.
// Text is kept unchanged; any other value as the JSON text of a {type, data} entry, so that it
// reads back typed. Anything not in that exact form reads back as the text it is.
import { getStorageSync, setStorageSync, removeStorageSync } from '@/runtime';
import config from './config';

const suffix = config.debug;

export const STORAGE_KEYS = Object.freeze({
  deviceSid: `device_sid_${suffix}`,
  deviceNo: `device_no_${suffix}`,
  protocolAccepted: `protocol_accepted_${suffix}`,
  xcxCode: `xcx_code_${suffix}`,
  runtimeVersionInfo: `runtime_version_info_${suffix}`,
  mineUserInfo: `mine_user_info_${suffix}`,
  currentExaminationId: `current_examination_id_${suffix}`,
  currentExaminationName: `current_examination_name_${suffix}`,
  fr: `fr${suffix}`,
  shareHistoryId: `share_history_id${suffix}`,
  answerQueue: `answer_queue_${suffix}`,
  homeSnapshot: `home_snapshot_${suffix}`,
  fontModel: 'training_question_font_model',
  lightModel: 'training_question_light_model',
  readingMode: 'training_question_is_reading_mode',
  autoNext: 'training_question_auto_next',
  nodeExplain: 'training_question_node_explain',
});

const TYPED_KINDS = new Set(['number', 'boolean', 'object']);

function encodeStoredValue(value) {
  return typeof value === 'string' ? value : JSON.stringify({ type: typeof value, data: value });
}

function isTypedEntry(entry) {
  return entry !== null && typeof entry === 'object' && !Array.isArray(entry)
    && Object.keys(entry).length === 2 && TYPED_KINDS.has(entry.type) && 'data' in entry
    && typeof entry.data === entry.type;
}

function decodeStoredValue(stored) {
  let entry;
  try {
    entry = JSON.parse(stored);
  } catch {
    return stored;
  }
  return isTypedEntry(entry) ? entry.data : stored;
}

export function getStorage(key) {
  try {
    return decodeStoredValue(getStorageSync(key));
  } catch (error) {
    console.warn('storage read failed', key, error);
    return '';
  }
}

export function setStorage(key, value) {
  if (value === undefined) {
    removeStorage(key);
    return;
  }
  setStorageSync(key, encodeStoredValue(value));
}

export function removeStorage(key) {
  removeStorageSync(key);
}

// Practice settings: booleans defaulting to true stay on unless stored exactly as false.
const PRACTICE_DEFAULTS = Object.freeze({
  [STORAGE_KEYS.fontModel]: 1,
  [STORAGE_KEYS.lightModel]: false,
  [STORAGE_KEYS.readingMode]: false,
  [STORAGE_KEYS.autoNext]: true,
  [STORAGE_KEYS.nodeExplain]: true,
});

export function getPracticeSetting(key) {
  const fallback = PRACTICE_DEFAULTS[key];
  const stored = getStorage(key);
  if (fallback === true) return stored !== false;
  if (fallback === false) return stored === true;
  return [1, 2, 3].includes(stored) ? stored : fallback;
}
