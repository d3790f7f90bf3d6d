// Helpers that screens call inside their templates as tools.xxx.
import { setImageUrl } from './url';

function divTwo(a, b) {
  const x = Number.parseFloat(a);
  const y = Number.parseFloat(b);
  if (Number.isNaN(x) || Number.isNaN(y) || y === 0) return '0.00';
  return ((x / y) * 100).toFixed(2);
}

function card_style(entry) {
  const status = Number(entry?.status);
  if (status === 1) return 'right';
  if (status === -1) return 'no-answer';
  return 'wrong';
}

function frontTitle(prefix, title, index) {
  const numbered = `${Number(index) + 1}、${title}`;
  return prefix ? `${prefix}<br/><br/>${numbered}` : numbered;
}

// pageHeight(a, b, c) or pageHeight(flag, a, b, c): the flag selects the 125 px rows over 85 px ones.
function pageHeight(...args) {
  const [flag, a, b, c] = args.length >= 4 ? args : [true, ...args];
  return a - b / 2 - (flag ? 125 : 85) * c;
}

function stringToInt(text) {
  const value = Number.parseInt(text, 10);
  return Number.isNaN(value) ? 0 : value;
}

const tools = { divTwo, setImageUrl, card_style, frontTitle, pageHeight, stringToInt };

export default tools;
