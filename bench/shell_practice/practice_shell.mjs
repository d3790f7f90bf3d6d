// Usage: node practice_shell.mjs <bench shell>; prints figures, never fails on them.
// The practice screen in the real shell, one start per round: moves and answer taps with 200
// and 1,000 loaded questions (the page measures itself with the Chromium bench's code), the
// answer card, and a long session's memory.
import { bigQuestionSet } from '../screens/practice_data.mjs';
import {
  CARD_TOTAL, PRACTICE_ROUTE, PRACTICE_STORAGE, describeCard, describeClicks, describePhases, describeRatio, practiceReply,
} from '../screens/practice_timing.mjs';
import { describeSession, longSession } from './session.mjs';
import { failed, round } from './shell_round.mjs';

// As many taps as moves, each many enough that a p95 is not simply the slowest one.
const MOVES = Number(process.env.BENCH_MOVES || 60);
// Questions seen at which the long session is measured; BENCH_SESSION=0 leaves it out.
const CHECKPOINTS = (process.env.BENCH_SESSION || '0,250,500,1000').split(',').map(Number);
const ENGINE = 'in the shell (WebKitGTK, software rendering under Xvfb)';

// A round against a set of `set` questions, answered as the Chromium bench's backend does.
const practiceRound = (binary, set, plan) => round(binary, {
  plan: { ...plan, storage: PRACTICE_STORAGE, route: PRACTICE_ROUTE },
  replyFor: (path, body) => practiceReply(set, path, body),
});

const binary = process.argv[2];
// What the engine can time, as the page told it.
let engine;
for (const count of [200, 1000]) {
  let line;
  try {
    const figures = await practiceRound(binary, bigQuestionSet(count), { kind: 'moves', moves: MOVES });
    ({ engine } = figures);
    line = `next move: ${describeClicks(figures.moves, MOVES, 'moves')}; answer tap: ${describeClicks(figures.taps, MOVES, 'taps')}; `
      + `${describeRatio(figures.taps, figures.moves)}; the page's clock ticks every ${engine.timerStep.toFixed(3)} ms`
      + `\n  an answer tap's work before painting (${describePhases(figures.phased)})`;
  } catch (error) {
    line = failed(error);
  }
  console.log(`practice screen ${ENGINE}, ${count} loaded questions: ${line}`);
}
// The card's figure that matters is its longest task, which only long-task timing shows.
let card;
if (!engine) card = 'failed: no start of the shell got as far as measuring';
else if (!engine.entryTypes.includes('longtask')) card = `left out: this engine has no long-task timing (it times ${engine.entryTypes.join(', ')})`;
else {
  try {
    card = describeCard((await practiceRound(binary, bigQuestionSet(200, CARD_TOTAL), { kind: 'card', total: CARD_TOTAL })).card);
  } catch (error) {
    card = failed(error);
  }
}
console.log(`answer card of ${CARD_TOTAL} questions ${ENGINE}: ${card}`);
if (CHECKPOINTS.some(Boolean)) {
  let lines;
  try {
    lines = describeSession(await longSession(binary, { checkpoints: CHECKPOINTS, cardEvery: 50, notesEvery: 100 }));
  } catch (error) {
    lines = `  ${failed(error)}`;
  }
  console.log(`long practice session ${ENGINE} (the 5,000-question set; answer, move on; card every 50, notes and comments every 100), `
    + `memory after a full collection:\n${lines}`);
}
