// Mock exams: the subjects, a paper's details and start, the check and the hand-in of a
// running paper, and the result. The paper's questions come through `questions.list`.
import { requestLayer } from './request_layer';

const EXAMS = 'simulated_examination_papers';

export function examsApi(request = requestLayer) {
  const post = (call, params) => request.postApiRequest(`${EXAMS}/${call}`, params);
  return {
    subjects: () => post('examination_subjects'),
    details: (options) => post('details', { ...options }),
    start: (params) => post('start_exam', { ...params }),
    // The result screen's "again": the paper the last check named.
    startConfig: (configId) => post('start_exam', { examination_config_id: configId }),
    lastPaper: (query) => post('check_paper_last', { ...query }),
    result: (query) => post('complete_result_v2', { ...query }),
    // `params`: the running paper's, its token laid over them.
    check: (params, paramData) => post('submission_inspection', { ...params, param_data: paramData }),
    handIn: (params, paramData) => post('hand_examination_paper', { ...params, param_data: paramData }),
  };
}

export const exams = examsApi();
