// The practice result as the screen lays it out: score or accuracy, the counts, the card
// and the one or two buttons.
import { asCount, backendButtons, fullMarksLine } from './result_common';

const CARD_STATES = Object.freeze({ 1: 'right', '-1': 'unanswered' });

// Backend statuses may arrive as text; anything but right and unanswered is wrong.
export function cardState(status) {
  return CARD_STATES[Number(status)] ?? 'wrong';
}

export function practiceResultView(result) {
  const isPaper = Number(result.is_paper) === 1;
  return {
    isPaper,
    headline: isPaper ? `${result.right_num ?? 0}分` : `${result.right_rate ?? 0}%`,
    caption: isPaper ? fullMarksLine(result.total_scores, result.pass_scores) : '正确率',
    counts: {
      right: asCount(result.right_num),
      wrong: asCount(result.error_num),
      unanswered: asCount(result.un_finish_num),
    },
    cardTitle: result.e_book_point_title ?? '',
    cards: (Array.isArray(result.cards) ? result.cards : []).map((card) => ({
      position: card.answer_position,
      state: cardState(card.status),
      url: card.url ?? '',
    })),
    buttons: backendButtons([
      [result.left_button_text, result.left_button_url],
      [result.right_button_text, result.right_button_url],
    ]),
  };
}
