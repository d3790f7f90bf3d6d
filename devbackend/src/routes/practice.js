// Practice: question sets loaded one window of ten at a time, answers recorded and
// judged per user and set, the answer card paged a hundred at a time, redo, reset,
// collect, question-type help, the practice settings reports and the share report.
import { ok, fail } from '../envelope.js';
import { findExam } from '../data/exams.js';
import { findSet, locateQuestion, questionId, templateAt } from '../data/practice-sets.js';
import { STYLE_EXPLAINS } from '../data/practice-questions.js';
import { SetRecords } from '../practice-records.js';
import { examWindowFields } from './exam_questions.js';
import { threadSize } from '../data/comments.js';
import { studyMaterial } from '../data/study.js';

const WINDOW = 10;
const CARD_PAGE = 100;
const MAX_ANSWER = 3000;

// Settings the practice screen reports, with the values each may take.
const SETTINGS = {
  font: ['1', '2', '3'],
  light_model: ['0', '1'],
  reading_model: ['0', '1'],
  node_explain: ['0', '1'],
  auto_next: ['0', '1'],
};

// The continuation token names the set and the attempt; `from` (the window's first
// position) only makes each window's token differ, so a client that sends an old one
// still names the right set.
const makeToken = (set, records, from) =>
  Buffer.from(JSON.stringify({ set: set.key, attempt: records.attempt, from })).toString('base64url');

function tokenFits(text, set, records) {
  try {
    const token = JSON.parse(Buffer.from(String(text), 'base64url').toString('utf8'));
    return token.set === set.key && token.attempt === records.attempt;
  } catch {
    return false;
  }
}

const present = (value) => value !== undefined && value !== '';

// The set the payload names with its records, or the failure envelope to reply with.
export function openSet({ payload, session, store }) {
  if (!payload.method) return { failure: fail(1, '缺少参数method') };
  const set = findSet(payload);
  if (!set) return { failure: fail(1, '题库不存在') };
  const records = store.practice(session, set.key, () => new SetRecords(set));
  if (present(payload.param_data) && !tokenFits(payload.param_data, set, records)) {
    return { failure: fail(1, '做题记录已变化，请重新进入练习') };
  }
  return { set, records };
}

// As openSet, for calls about one question of the set.
function openQuestion(ctx) {
  const opened = openSet(ctx);
  if (opened.failure) return opened;
  const found = locateQuestion(ctx.payload.chapter_question_id);
  if (found?.set.key !== opened.set.key) return { failure: fail(1, '试题不存在') };
  return { ...opened, position: found.position };
}

const mediaUrl = (baseUrl, file) => (file ? `${baseUrl}/media/${file}` : '');

function questionRecord({ set, records, collected, baseUrl }, position) {
  const { media = {}, explain_video: explainVideo, ...fields } = templateAt(set, position);
  const id = questionId(set, position);
  const isCollected = collected.has(String(id));
  return {
    front_title: '',
    test_items: [],
    selected_items: [],
    pure_explain: '',
    hit_detail: '',
    update_content: '',
    select_user_answer: '',
    is_has_note: 0,
    share_num: 3,
    ...structuredClone(fields),
    ...Object.fromEntries(Object.entries(media).map(([field, file]) => [field, mediaUrl(baseUrl, file)])),
    explain_video: mediaUrl(baseUrl, explainVideo),
    ...studyMaterial(id, position),
    id,
    test_id: id,
    comment_num: threadSize(id),
    index: position - 1,
    user_answer: records.answerAt(position),
    is_collect: isCollected ? 1 : 0,
    collect_num: 12 + (position % 7) + (isCollected ? 1 : 0),
    chapter_menu_id: set.contextIds.chapter_menu_id ?? 0,
    examination_paper_id: set.contextIds.examination_paper_id ?? 0,
    chapter_menu_name: set.name,
  };
}

// Where the window opens: at the asked position (by default on it), else after the
// position reached last, else at the start (0: the first question). A later window of
// the same visit (with a token) always opens on the asked position: a link's
// no_skip_next 0, carried along in the client's parameters, must not skip a question
// at every window.
function openingPosition(payload, set, records) {
  const asked = Number(payload.answer_position);
  const noSkip = (fallback) => (present(payload.no_skip_next) ? (Number(payload.no_skip_next) ? 1 : 0) : fallback);
  if (Number.isInteger(asked) && asked >= 1) {
    return { position: Math.min(asked, set.size), noSkipNext: present(payload.param_data) ? 1 : noSkip(1) };
  }
  if (records.latest > 0) return { position: records.latest, noSkipNext: noSkip(0) };
  return { position: 0, noSkipNext: 1 };
}

const examModeOf = (payload) => (/^\d+$/.test(String(payload.exam_mode)) ? payload.exam_mode : '1');
const reopenLink = (set, payload) => `app://questions/list?${set.query}&exam_mode=${examModeOf(payload)}`;

function listQuestions(ctx) {
  const opened = openSet(ctx);
  if (opened.failure) return opened.failure;
  const { set, records } = opened;
  const { payload, session, store, baseUrl } = ctx;
  const { position, noSkipNext } = openingPosition(payload, set, records);
  const from = Math.floor(Math.max(position - 1, 0) / WINDOW) * WINDOW + 1;
  const to = Math.min(from + WINDOW - 1, set.size);
  const exam = examWindowFields(ctx, set, from, WINDOW);
  if (exam.failure) return exam.failure;
  const source = { set, records, collected: store.collected(session), baseUrl };
  const questions = [];
  for (let p = from; p <= to; p += 1) questions.push(questionRecord(source, p));
  const link = to >= set.size ? set.finish : 'app://questions/node_result';
  return ok({
    chapter_questions: questions,
    total_entries: set.size,
    answer_position: position,
    no_skip_next: noSkipNext,
    param_data: makeToken(set, records, from),
    url: `${link}?${set.query}`,
    examination_name: findExam(set.examId).name,
    is_show_node: set.showNode,
    show_score: 0,
    node_setting_type: 1,
    ...exam.fields,
    // The promotion popup comes when the set is opened from its link, not with later
    // windows or jumps from the card.
    ...(set.alert && !present(payload.param_data) && !present(payload.answer_position) && { alert: structuredClone(set.alert) }),
  });
}

function cardPage(ctx) {
  const opened = openSet(ctx);
  if (opened.failure) return opened.failure;
  const { set, records } = opened;
  const { payload } = ctx;
  const asked = Number(payload.current_position);
  const position = Math.min(Math.max(Number.isInteger(asked) ? asked : 1, 1), Math.max(set.size, 1));
  const page = set.size ? Math.ceil(position / CARD_PAGE) : 0;
  const entries = [];
  for (let p = (page - 1) * CARD_PAGE + 1; page && p <= Math.min(page * CARD_PAGE, set.size); p += 1) {
    entries.push({ answer_position: p, status: records.statusAt(p), url: `${reopenLink(set, payload)}&answer_position=${p}&no_skip_next=1` });
  }
  return ok({ card_list: entries, ...records.counts(), current_page: page, total_page: Math.ceil(set.size / CARD_PAGE) });
}

// Runs `change` on the question the payload names, replying OK or the failure.
const onQuestion = (change) => (ctx) => {
  const opened = openQuestion(ctx);
  if (opened.failure) return opened.failure;
  return change(opened, ctx.payload) ?? ok();
};

export const routes = [
  { family: 'api', method: 'POST', path: 'questions/list', auth: 'device', handle: listQuestions },
  {
    family: 'api', method: 'POST', path: 'questions/answer_question', auth: 'device',
    handle: onQuestion(({ records, position }, { answer }) => {
      const text = present(answer) ? String(answer) : '';
      if (!text.trim()) return fail(1, '请先作答');
      if ([...text].length > MAX_ANSWER) return fail(1, `答案不能超过${MAX_ANSWER}字`);
      records.record(position, text);
      return null;
    }),
  },
  {
    family: 'api', method: 'POST', path: 'questions/node_result_v2', auth: 'device',
    handle: onQuestion(({ records, position }) => void records.reach(position)),
  },
  {
    family: 'api', method: 'POST', path: 'questions/reset_single_question', auth: 'device',
    handle: onQuestion(({ records, position }) => void records.clear(position)),
  },
  { family: 'api', method: 'POST', path: 'questions/card', auth: 'device', handle: cardPage },
  {
    family: 'api', method: 'POST', path: 'questions/card_reset', auth: 'device',
    handle(ctx) {
      const opened = openSet(ctx);
      if (opened.failure) return opened.failure;
      opened.records.restart();
      return ok({ url: reopenLink(opened.set, ctx.payload) });
    },
  },
  {
    family: 'api', method: 'GET', path: 'collect_questions/collect', auth: 'device',
    handle({ payload, session, store }) {
      if (!locateQuestion(payload.chapter_question_id)) return fail(1, '试题不存在');
      if (!['0', '1'].includes(String(payload.is_add))) return fail(1, '参数is_add有误');
      const collected = store.collected(session);
      const id = String(Number(payload.chapter_question_id));
      if (payload.is_add === '1') collected.add(id);
      else collected.delete(id);
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'chapter_questions/style_explains', auth: 'device',
    handle({ payload }) {
      const found = locateQuestion(payload.chapter_question_id);
      if (!found) return fail(1, '试题不存在');
      return ok({ style_explains: STYLE_EXPLAINS[templateAt(found.set, found.position).style_type] });
    },
  },
  {
    family: 'api', method: 'POST', path: 'users/user_app_setting', auth: 'device',
    handle({ payload }) {
      if (!Object.hasOwn(SETTINGS, payload.event)) return fail(1, '未知的设置项');
      return SETTINGS[payload.event].includes(String(payload.value)) ? ok() : fail(1, '设置值有误');
    },
  },
  { family: 'wxcx', method: 'POST', path: 'shares/applet_detail', auth: 'device', handle: () => ok() },
];

// Every recorded answer, for tests: by session (`sid`) and set (`method` and its id)
// when given.
export function recordedAnswers({ store, sessions }, params) {
  const session = present(params.sid) ? sessions.parse(params.sid) : null;
  if (present(params.sid) && !session) return [];
  const only = present(params.method) ? findSet(params)?.key ?? '' : null;
  const rows = [];
  for (const [contextKey, { practice }] of store.contexts) {
    if (session && contextKey !== session.contextKey) continue;
    for (const [key, records] of practice) {
      if (only !== null && key !== only) continue;
      for (const [position, { answer, status }] of [...records.answers].sort(([a], [b]) => a - b)) {
        rows.push({ context: contextKey, set: records.set.query, chapter_question_id: questionId(records.set, position), answer_position: position, answer, status });
      }
    }
  }
  return rows;
}
