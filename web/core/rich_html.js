// Marks the pictures of backend HTML so that they take the client's picture style.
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
