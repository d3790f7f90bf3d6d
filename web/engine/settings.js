// The practice settings: read from local storage once per screen, written by the settings
// popup, each change reported to the backend. Auto-next is reported reversed (0 when on):
// the backend's switch means "stay on the question".
import { usersApi } from '@/api/users';
import { STORAGE_KEYS, getPracticeSetting, setStorage } from '@/core/storage';

export const SETTING_KEYS = Object.freeze({
  font_model: STORAGE_KEYS.fontModel,
  light_model: STORAGE_KEYS.lightModel,
  is_reading_mode: STORAGE_KEYS.readingMode,
  auto_next: STORAGE_KEYS.autoNext,
  node_explain: STORAGE_KEYS.nodeExplain,
});

export const SETTING_EVENTS = Object.freeze({
  font_model: 'font',
  light_model: 'light_model',
  is_reading_mode: 'reading_model',
  auto_next: 'auto_next',
  node_explain: 'node_explain',
});

export function readPracticeSettings() {
  const settings = {};
  for (const [name, key] of Object.entries(SETTING_KEYS)) settings[name] = getPracticeSetting(key);
  return settings;
}

export function reportedSettingValue(name, value) {
  if (name === 'font_model') return Number(value);
  if (name === 'auto_next') return value ? 0 : 1;
  return value ? 1 : 0;
}

const storedValue = (name, value) => (name === 'font_model' ? Number(value) : Boolean(value));

// The local change stands whatever the report does. `request`: the request layer (its postApiRequest).
export async function savePracticeSetting(name, value, request) {
  const key = SETTING_KEYS[name];
  if (!key) throw new Error(`unknown practice setting ${name}`);
  try {
    setStorage(key, storedValue(name, value));
  } catch (error) {
    console.warn('practice setting could not be stored', name, error);
  }
  try {
    await usersApi(request).reportSetting(SETTING_EVENTS[name], reportedSettingValue(name, value));
  } catch (error) {
    console.warn('practice setting report failed', name, error);
  }
}
