// Mutable state behind the endpoints: per session context (a device or a user) the
// current exam, the exams chosen before, the daily practice courses, the practice
// records of each question set and the collected questions; profile edits;
// the update offer; the comment board and the uploads received. `reset` returns all of it to the sample data.
import { DEFAULT_EXAM_ID, findExam } from './data/exams.js';
import { findUser } from './data/users.js';
import { dailyCoursesFor } from './data/courses.js';
import { CommentBoard } from './data/comments.js';
import { NoteBook } from './data/notes.js';

export const UPDATE_MODES = ['none', 'normal', 'forced', 'expired'];

export class Store {
  constructor() {
    this.reset();
  }

  reset() {
    this.contexts = new Map();
    this.profileEdits = new Map();
    this.updateMode = 'none';
    this.board = new CommentBoard();
    // Every file upload received, with its form fields, in order.
    this.uploads = [];
    this.notes = new NoteBook();
    // Feedback received: helpful marks, corrections and ratings (with their pictures), collected key points.
    this.feedback = { useful: [], corrections: [], ratings: [], collected: new Set() };
  }

  context(session) {
    let found = this.contexts.get(session.contextKey);
    if (!found) {
      found = { examId: DEFAULT_EXAM_ID, myExamIds: [DEFAULT_EXAM_ID], dailyCourseIds: null, practice: new Map(), collected: new Set() };
      this.contexts.set(session.contextKey, found);
    }
    return found;
  }

  currentExam(session) {
    return findExam(this.context(session).examId);
  }

  chooseExam(session, examId) {
    const ctx = this.context(session);
    ctx.examId = examId;
    ctx.myExamIds = [examId, ...ctx.myExamIds.filter((id) => id !== examId)];
    ctx.dailyCourseIds = null;
  }

  // Daily practice courses of the current exam; the first two are picked until the
  // user saves a choice.
  dailyCourses(session) {
    const ctx = this.context(session);
    const courses = dailyCoursesFor(ctx.examId);
    const chosen = ctx.dailyCourseIds ?? courses.slice(0, 2).map((c) => c.id);
    return courses.map((c) => ({ ...c, checked: chosen.includes(c.id) }));
  }

  setDailyCourses(session, ids) {
    this.context(session).dailyCourseIds = ids;
  }

  // The records of one question set, made by `create` on first use.
  practice(session, setKey, create) {
    const { practice } = this.context(session);
    if (!practice.has(setKey)) practice.set(setKey, create());
    return practice.get(setKey);
  }

  // Ids of the questions the user collected, as text.
  collected(session) {
    return this.context(session).collected;
  }

  profile(uid) {
    const user = findUser(uid);
    return user && { ...user, ...this.profileEdits.get(user.uid) };
  }

  updateProfile(uid, fields) {
    this.profileEdits.set(Number(uid), { ...this.profileEdits.get(Number(uid)), ...fields });
  }
}
