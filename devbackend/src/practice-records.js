// One user's record of one question set: the answer kept per position with its verdict,
// the position the user reached last (where the set reopens), and the attempt number
// that the continuation token carries, so a token from before a reset is refused.
import { sampleAnswers, templateAt } from './data/practice-sets.js';

const sortedLetters = (text) => [...text].sort().join('');

// Matching-group answers come comma-separated ("A,B,C") or written together ("AB").
function listItems(value) {
  const text = String(value ?? '').trim();
  if (!text) return [];
  return text.includes(',') ? text.split(',').map((item) => item.trim()) : [...text];
}

export function isRight(template, answer) {
  if (!answer || !template.answer) return false;
  switch (template.style_type) {
    case 'XTEST':
    case 'A3TEST':
      return sortedLetters(answer) === sortedLetters(template.answer);
    case 'BTEST':
      return listItems(answer).join(',') === listItems(template.answer).join(',');
    default:
      return answer === template.answer;
  }
}

// A plausible wrong answer, for the sample user's earlier mistakes.
export function wrongAnswer(template) {
  const letters = (template.selected_items ?? []).map((item) => item.option);
  if (letters.length === 0) return '不确定';
  if (template.style_type === 'BTEST') {
    return listItems(template.answer).map((letter) => letters[(letters.indexOf(letter) + 1) % letters.length]).join(',');
  }
  return letters.find((letter) => !template.answer.includes(letter));
}

export const STATUS = { right: 1, wrong: 0, unanswered: -1 };

export class SetRecords {
  constructor(set) {
    this.set = set;
    this.attempt = 0;
    this.restart();
    for (const { position, answer } of sampleAnswers(set, wrongAnswer)) this.record(position, answer);
  }

  // A new attempt: every answer gone, the set reopens at its start.
  restart() {
    this.attempt += 1;
    this.answers = new Map();
    this.latest = 0;
  }

  // Keeps the answer; the same answer sent again (a resend) changes nothing.
  record(position, answer) {
    if (this.answers.get(position)?.answer === answer) return;
    const right = isRight(templateAt(this.set, position), answer);
    this.answers.set(position, { answer, status: right ? STATUS.right : STATUS.wrong });
    this.latest = position;
  }

  clear(position) {
    this.answers.delete(position);
  }

  // A window closed after `position`: the set reopens from there.
  reach(position) {
    this.latest = position;
  }

  answerAt(position) {
    return this.answers.get(position)?.answer ?? '';
  }

  statusAt(position) {
    return this.answers.get(position)?.status ?? STATUS.unanswered;
  }

  counts() {
    let right = 0;
    for (const { status } of this.answers.values()) if (status === STATUS.right) right += 1;
    return { right_num: right, error_num: this.answers.size - right, unfinish_num: this.set.size - this.answers.size };
  }
}
