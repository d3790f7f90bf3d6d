// The settings popup does the same on every question screen: a change is saved and reported,
// then applied by the screen's session; redo is offered in every mode but the one without it.
import { requestLayer } from '@/api/request_layer';
import { savePracticeSetting } from '@/engine/settings';

const NO_REDO_EXAM_MODE = 6;

export function redoOffered(params) {
  const mode = Number(params?.exam_mode) || 0;
  return mode > 0 && mode !== NO_REDO_EXAM_MODE;
}

export function changeScreenSetting(session, name, value) {
  savePracticeSetting(name, value, requestLayer);
  session.applySetting(name, value);
}
