// Home: current exam, banners, question banks and the version offer.
import { ok } from '../envelope.js';
import { findExam } from '../data/exams.js';
import { banksFor } from '../data/banks.js';
import { BANNERS, QUESTION_TYPE_LIST } from '../data/home.js';
import { updateReply } from '../update-offer.js';

const banksOfSession = ({ session, store }) => ok({ exam_menus: banksFor(store.currentExam(session).id) });

export const routes = [
  {
    family: 'api', method: 'GET', path: 'home_uni/index', auth: 'device',
    handle({ payload, session, store }) {
      // The exam the client asks for wins when it is known, as after a local switch.
      const exam = findExam(payload.examination_id) ?? store.currentExam(session);
      return ok({
        current_examination_id: exam.id,
        current_examination_name: exam.name,
        examination_name: exam.name,
        need_auth: 0,
        is_high_version: 1,
        question_type_list: structuredClone(QUESTION_TYPE_LIST),
      });
    },
  },
  {
    family: 'api', method: 'GET', path: 'banners/index', auth: 'device',
    handle: () => ok({ banners: structuredClone(BANNERS) }),
  },
  { family: 'api', method: 'GET', path: 'home_uni/exam_menu', auth: 'device', handle: banksOfSession },
  { family: 'api', method: 'GET', path: 'home/exam_menu_v6', auth: 'device', handle: banksOfSession },
  {
    family: 'api', method: 'GET', path: 'home_uni/check_update_v2', auth: 'none',
    handle: ({ payload, store, sessions, dnoModulus, baseUrl }) =>
      updateReply(store.updateMode, { payload, sessions, dnoModulus, baseUrl }),
  },
];
