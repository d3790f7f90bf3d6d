// Decisions of the exam switch that depend only on the replies.
export const CATEGORY_ROUTE = '/pages/category/index';
export const HOME_LINK = 'app://home';

const isObject = (value) => value !== null && typeof value === 'object';
const isBlank = (value) => value === undefined || value === null || String(value).trim() === '';

export function switchParams({ examinationId, src = '', backUrl }) {
  const params = { examination_id: examinationId, is_back_data: 0, src };
  if (backUrl !== undefined && backUrl !== null) params.back_url = backUrl;
  return params;
}

// The first endpoint is unknown to some deployments; only an enveloped 404 means "ask the second".
export function needsSecondEndpoint(res) {
  if (!isObject(res?.data)) return false;
  const message = `${res.errMsg ?? ''} ${res.data.error_reason ?? ''}`;
  return Number(res.statusCode) === 404 || message.includes('404');
}

// Exam to keep on the device after a successful switch: the reply's values, else the clicked ones.
export function currentExamFrom(reply, examinationId, name) {
  const id = Number(isBlank(reply.current_examination_id) ? examinationId : reply.current_examination_id);
  const nameText = [reply.current_examination_name, reply.examination_name, name]
    .find((candidate) => !isBlank(candidate));
  return {
    id: id > 0 ? id : null,
    name: nameText === undefined ? null : String(nameText).trim(),
  };
}

// Where a successful switch leads: to login (back to this screen) or to the reply's page.
export function switchDestination(reply) {
  const target = isBlank(reply.error_url) ? HOME_LINK : String(reply.error_url).trim();
  return target.includes(CATEGORY_ROUTE) ? { login: CATEGORY_ROUTE } : { link: target };
}
