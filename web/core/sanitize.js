// The sanitising that every insertion of backend or user HTML goes through (the rich-text component).
import DOMPurify from 'dompurify';

// Scripts, handlers and javascript: addresses are dropped; <style> too, so backend CSS cannot restyle the app.
export function sanitizeRichHtml(html) {
  if (html === undefined || html === null || html === '') return '';
  return DOMPurify.sanitize(String(html), { FORBID_TAGS: ['style'] });
}
