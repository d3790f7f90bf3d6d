// In the page: a long practice session as a reader works through a large set. From home into
// the set, then question after question: answer it, see the answer painted, move on; the
// answer card every `cardEvery` questions, the notes and the comments every `notesEvery`.
// At every checkpoint (questions seen) the bench backend measures the web process after a
// full collection; then the loaded records' own cost, and the same again back at home.
// `post(path, body)` talks to the bench backend.

const SCREEN = '.practice-screen';
const CURRENT = `${SCREEN} .near-slide[data-current]`;
const STEP_TIMEOUT_MS = 20000;

const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const task = () => new Promise((resolve) => setTimeout(resolve, 0));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Checks once what was just set off has rendered (Vue renders in a microtask), then every
// few milliseconds.
async function until(what, check, timeoutMs = STEP_TIMEOUT_MS) {
  const deadline = performance.now() + timeoutMs;
  await Promise.resolve();
  for (;;) {
    const value = check();
    if (value) return value;
    if (performance.now() > deadline) throw new Error(`no ${what} after ${timeoutMs / 1000} s`);
    await sleep(5);
  }
}

const shownPosition = () => Number(document.querySelector(`${SCREEN} .header-count b`)?.textContent) || 0;
// The shown slide once it is the one of `position` (its stem starts with the position).
const slideOf = (position) => {
  const slide = document.querySelector(CURRENT);
  return slide?.querySelector('.question-title')?.textContent.startsWith(`${position}、`) ? slide : null;
};
const click = (selector, root = document) => {
  const target = root.querySelector(selector);
  if (!target) throw new Error(`nothing to click at ${selector}`);
  target.click();
};

// Answers the shown question whatever its type: typed text, "A" for every sub-item of a
// matching group, or option A; then confirms when the type asks for it.
async function answer(slide) {
  const box = slide.querySelector('textarea');
  if (box) {
    box.value = '作答';
    box.dispatchEvent(new Event('input', { bubbles: true }));
  } else {
    const items = slide.querySelectorAll('.matching-item');
    for (let i = 0; i < items.length; i += 1) {
      click(`.matching-item[data-test-index="${i}"] .matching-cell[data-letter="A"]`, slide);
      await task();
    }
    if (!items.length) click('.option-row[data-letter="A"]', slide);
  }
  await task();
  slide.querySelector('.confirm-answer')?.click();
  await until('analysis under the answered question', () => slide.querySelector('.analysis'));
}

const openPopup = () => document.querySelector('dialog.popup-layer[open]');

// Closes the popup on top as Escape does.
async function closePopup(what) {
  openPopup().dispatchEvent(new Event('cancel', { cancelable: true }));
  await until(`${what} closed`, () => !openPopup());
}

async function visitCard() {
  click(`${SCREEN} .footer-button[data-action="card"]`);
  await until('answer card circles', () => document.querySelector('.answer-card__cell'));
  await closePopup('the answer card');
}

async function visitNotes() {
  click(`${SCREEN} .footer-button[data-action="notes"]`);
  await until('the notes list', () => document.querySelector('.note-list__item')
    || document.querySelector('.note-list__empty')?.textContent.trim() === '暂无笔记');
  await closePopup('the notes list');
}

// The comment button scrolls the slide to its thread, whose first page then loads.
async function visitComments(slide) {
  click(`${SCREEN} .footer-comments`);
  await until('the comment thread', () => slide.querySelector('.comment-thread .comment-item')
    || slide.querySelector('.comment-thread .comment-empty')?.textContent.trim() === '暂无评论');
}

// Work for the collector: objects that die at once (the round's shell runs the collector
// without generations, so the collection this brings on is a full one). Numbers only: no
// text kept outside the script heap, which would stay in the process's memory figure.
function churn() {
  let made = 0;
  for (let i = 0; i < 50; i += 1) made += Array.from({ length: 2000 }, (_, n) => ({ n, twice: n * 2 })).length;
  return made;
}

// The page's elements now, and the web process after full collections that came after this
// call (its PSS and the script heap left); `label` names the moment.
async function measureCollected(label, post) {
  const elements = document.getElementsByTagName('*').length;
  await post('mark', { label });
  for (let rounds = 0; !(await post('collected', { label })).collected; rounds += 1) {
    if (rounds === 500) throw new Error(`no full collection at ${label}`);
    churn();
    await task();
  }
  // Freed pages go back to the system a moment after the collection.
  await sleep(1000);
  return { label, elements, ...(await post('memory', { label })) };
}

// What the loaded records take: a second copy of them, as the backend sent them, held while
// measured (and let go before anything else is).
async function measureRecords(seen, post) {
  const copy = await post('records');
  const figures = await measureCollected('records copy', post);
  return { seen, copy: copy.questions.length, ...figures };
}

// Tells whether the practice screen's element was let go (collected) once the screen is gone.
function screenRelease() {
  const state = { released: false };
  // Kept with the state: a registry collected itself calls back nothing.
  state.registry = new FinalizationRegistry(() => { state.released = true; });
  state.registry.register(document.querySelector(SCREEN), null);
  return state;
}

// One question: answered, its answer painted, the card or the notes and comments visited
// when their turn has come, then the move on. Its own function, so that nothing of the
// question's slide stays referenced from the session's frame once it is done.
async function workThrough(position, { card, notes }) {
  const slide = await until(`question ${position}`, () => slideOf(position));
  await answer(slide);
  await frame();
  if (card) await visitCard();
  if (notes) {
    await visitNotes();
    await visitComments(slide);
  }
  click(`${SCREEN} .footer-button[data-action="next"]`);
}

export async function longSession({ route, checkpoints, cardEvery, notesEvery }, post) {
  const figures = [];
  await until('home', () => location.hash.startsWith('#/pages/home/index') && document.querySelector('.subject-row'), 120000);
  location.hash = route;
  await until('the first question', () => shownPosition() && slideOf(shownPosition()), 60000);
  const first = shownPosition();
  const last = Math.max(...checkpoints);
  const screen = screenRelease();
  if (checkpoints.includes(0)) figures.push({ seen: 0, ...(await measureCollected('0 questions', post)) });
  for (let seen = 1; seen <= last; seen += 1) {
    await workThrough(first + seen - 1, { card: seen % cardEvery === 0, notes: seen % notesEvery === 0 });
    if (checkpoints.includes(seen)) {
      await until(`question ${first + seen}`, () => slideOf(first + seen));
      figures.push({ seen, ...(await measureCollected(`${seen} questions`, post)) });
    }
  }
  figures.push(await measureRecords(last, post));
  click('section.tvr-page:not(.tvr-page-covered) .tvr-navbar-back');
  await until('home again', () => location.hash.startsWith('#/pages/home/index') && !document.querySelector(SCREEN));
  figures.push({ seen: last, home: true, ...(await measureCollected('home', post)), released: screen.released });
  return figures;
}
