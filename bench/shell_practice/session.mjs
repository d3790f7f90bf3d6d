// The long practice session in the real shell, against the substitute backend's largest set
// (5,000 questions in windows of ten): signed in, from home into the set, question after
// question, then back home. At each checkpoint the page waits for a full collection of its
// script heap (the collector's log tells when one ended); then the web process's memory is
// read. The loaded records' own cost is measured by holding a second copy of every question
// and comment page the backend sent.
import { startBackend as startSubstituteBackend } from '../../devbackend/server.js';
import { SessionBook } from '../../devbackend/src/sessions.js';
import { typed } from '../screens/practice_timing.mjs';
import { round } from './shell_round.mjs';
import { collectionLog, pssMegabytes, webProcessOf } from './web_memory.mjs';

const SAMPLE_USER = 10001;
// The substitute backend's 5,000-question bank; its first 1,200 are done, so it opens there.
const LARGE_SET = '#/pages/training_question/index?method=chapter_point_questions&chapter_point_id=110104&exam_mode=1';

const storage = () => ({
  device_sid_0: new SessionBook().userFor(SAMPLE_USER),
  device_no_0: 'abcdef0123456789abcdef0123456789',
  protocol_accepted_0: typed(1),
  // No move of its own after a right answer, and no ten-question summary screen in between.
  training_question_auto_next: typed(false),
  training_question_node_explain: typed(false),
});

// What the substitute backend sent of the set: questions and comment pages, as parsed JSON.
function recordsTee() {
  const sent = { questions: [], comments: [] };
  const tee = (path, body) => {
    if (path === '/api/questions/list') sent.questions.push(...(JSON.parse(body).chapter_questions || []));
    else if (path === '/api/user_comments/more_list') sent.comments.push(JSON.parse(body).users_comments || []);
  };
  return { sent, tee };
}

// The figures of `checkpoints` (questions seen, 0 for the opened set): per checkpoint, and
// with a second copy of the records, and back home.
export async function longSession(binary, { checkpoints, cardEvery, notesEvery }) {
  const substitute = await startSubstituteBackend({ port: 0 });
  const { sent, tee } = recordsTee();
  let shell;
  let log;
  let fullAtMark = 0;
  // The script heap at a checkpoint: the least after the collections since it (a few, as the
  // churn that brings them is itself in the heap when one starts).
  const FULL_COLLECTIONS = 4;
  const fullSinceMark = () => log.afterFull.slice(fullAtMark);
  const replyFor = (path) => {
    const call = /^\/api\/bench\/(\w+)$/.exec(path)?.[1];
    if (call === 'mark') fullAtMark = log.afterFull.length;
    if (call === 'collected') return { collected: fullSinceMark().length >= FULL_COLLECTIONS };
    if (call === 'memory') return { pss: pssMegabytes(webProcessOf(shell.pid)), heap: Math.min(...fullSinceMark()) };
    if (call === 'records') return sent;
    return call ? {} : undefined;
  };
  try {
    const { session } = await round(binary, {
      plan: { kind: 'session', storage: storage(), session: { route: LARGE_SET, checkpoints, cardEvery, notesEvery } },
      replyFor,
      upstream: substitute.url,
      tee,
      // Every collection a full one, so that the page can bring one on by allocating.
      env: { JSC_logGC: '1', JSC_useGenerationalGC: '0' },
      started: (child) => {
        shell = child;
        log = collectionLog(child.stderr);
      },
    });
    return { session, questions: sent.questions.length };
  } finally {
    await substitute.close();
  }
}

const mb = (n, digits = 1) => `${n.toFixed(digits)} MB`;
const perHundred = (delta, seen) => (delta / seen) * 100;

// The printed lines of longSession's result. The growth is read over the second half of the
// session: the first few hundred questions also warm the engine up (compiled code, the first
// card, notes and comments), which is paid once.
export function describeSession({ session, questions }) {
  const steps = session.filter((f) => f.copy === undefined && !f.home);
  const last = steps.at(-1);
  const from = steps.find((f) => f.seen >= last.seen / 2);
  const copy = session.find((f) => f.copy !== undefined);
  const home = session.find((f) => f.home);
  const row = (f) => `${mb(f.pss)} PSS, ${mb(f.heap)} script heap, ${f.elements} elements`;
  const seen = last.seen - from.seen;
  const growth = (name) => perHundred(last[name] - from[name], seen);
  const records = copy.heap - last.heap;
  return [
    ...steps.map((f) => `  ${String(f.seen).padStart(5)} questions seen: ${row(f)}`),
    `  from ${from.seen} to ${last.seen} questions seen, per 100: script heap ${mb(growth('heap'), 2)}, PSS ${mb(growth('pss'))}, elements ${growth('elements').toFixed(0)}; `
      + `the loaded records themselves (${questions} questions with their comment pages, a second copy held): ${mb(records)} of script heap, `
      + `${mb(perHundred(records, questions), 2)} per 100`,
    `  back at home after ${last.seen} questions: ${row(home)}; the practice screen ${home.released ? 'was let go' : 'is still held'}`,
  ].join('\n');
}
