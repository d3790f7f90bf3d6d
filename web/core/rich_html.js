// Backend and user HTML: picture class marking, and the sanitising every insertion goes through.
import DOMPurify from 'dompurify';

const IMG_TAG = /<img\b[^>]*>/gi;
const DOUBLE_QUOTED_CLASS = /(\sclass=)"([^"]*)"/i;
const SINGLE_QUOTED_CLASS = /(\sclass=)'([^']*)'/i;

function markImgTag(tag, className) {
  if (/class=/i.test(tag)) {
    if (DOUBLE_QUOTED_CLASS.test(tag)) return tag.replace(DOUBLE_QUOTED_CLASS, `$1"$2 ${className}"`);
    return tag.replace(SINGLE_QUOTED_CLASS, `$1"$2 ${className}"`);
  }
  if (tag.endsWith('/>')) return `${tag.slice(0, -2).trimEnd()} class="${className}" />`;
  return `${tag.slice(0, -1).trimEnd()} class="${className}">`;
}

export function addClassToImgTags(html, className = 'rich-img') {
  return String(html ?? '').replace(IMG_TAG, (tag) => markImgTag(tag, className));
}

// Scripts, handlers and javascript: addresses are dropped; <style> too, so backend CSS cannot restyle the app.
export function sanitizeRichHtml(html) {
  if (html === undefined || html === null || html === '') return '';
  return DOMPurify.sanitize(String(html), { FORBID_TAGS: ['style'] });
}
