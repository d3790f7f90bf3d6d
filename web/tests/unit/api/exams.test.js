import { examsApi } from '../../../api/exams.js';
import { describeCalls } from './call_table.js';

const paper = { method: 'simulated_examination', examination_config_id: 4, is_paging: 1, param_data: 'route' };

describeCalls('exams', examsApi, [
  ['the subjects', (api) => api.subjects(), 'POST api', 'simulated_examination_papers/examination_subjects', undefined],
  ['a paper\'s details', (api) => api.details({ examination_config_id: 4 }),
    'POST api', 'simulated_examination_papers/details', { examination_config_id: 4 }],
  ['starting from the details', (api) => api.start({ examination_config_id: 4, title: 't' }),
    'POST api', 'simulated_examination_papers/start_exam', { examination_config_id: 4, title: 't' }],
  ['starting again the paper the last check named', (api) => api.startConfig(9),
    'POST api', 'simulated_examination_papers/start_exam', { examination_config_id: 9 }],
  ['the last paper', (api) => api.lastPaper({ examination_config_id: 4 }),
    'POST api', 'simulated_examination_papers/check_paper_last', { examination_config_id: 4 }],
  ['the result', (api) => api.result({ id: 3 }), 'POST api', 'simulated_examination_papers/complete_result_v2', { id: 3 }],
  ['the check before the hand-in: the running paper\'s token', (api) => api.check(paper, 'fresh'),
    'POST api', 'simulated_examination_papers/submission_inspection', { ...paper, param_data: 'fresh' }],
  ['the hand-in', (api) => api.handIn(paper, 'fresh'),
    'POST api', 'simulated_examination_papers/hand_examination_paper', { ...paper, param_data: 'fresh' }],
]);
