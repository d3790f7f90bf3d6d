// Web pages the client opens in its web-page screen or the browser, and the QR image.
import { send } from './http-io.js';
import { QrLogins } from './qr-login.js';

const escapeHtml = (text) => String(text).replace(/[<>&"']/g, (c) => `&#${c.charCodeAt(0)};`);

function page(title, paragraphs) {
  return `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">
<title>${escapeHtml(title)}</title>
<style>body{font-family:sans-serif;max-width:720px;margin:0 auto;padding:24px;color:#333;line-height:1.7}h1{font-size:22px;color:#2e6ff2}</style>
</head><body><h1>${escapeHtml(title)}</h1>${paragraphs.map((p) => `<p>${escapeHtml(p)}</p>`).join('')}</body></html>`;
}

const PAGES = {
  '/m/agreement/service': () => page('Tavrin用户协议', [
    '欢迎使用Tavrin题库服务。在使用本服务前，请您仔细阅读并充分理解本协议的全部内容。',
    '一、您注册成功后应妥善保管账号与密码，因您保管不善造成的损失由您自行承担。',
    '二、您在使用本服务时应遵守法律法规，不得利用本服务从事任何违法活动。',
    '三、题库内容受著作权保护，未经许可不得复制、传播或用于商业用途。',
  ]),
  '/m/agreement/privacy_policies': () => page('Tavrin隐私政策', [
    '我们重视您的个人信息保护。本政策说明我们如何收集、使用和保护您的信息。',
    '一、为提供做题记录与错题本，我们会保存您的答题数据与设备标识。',
    '二、未经您的同意，我们不会向第三方提供您的个人信息，法律法规另有规定的除外。',
  ]),
  '/touch/complaint_suggestions': (query) => page('投诉与建议', [
    '感谢您的反馈！请描述您遇到的问题或建议，我们会在三个工作日内处理。',
    `当前会话：${query.get('sid') ? '已登录' : '未登录'}`,
  ]),
};

// Replies to the request when it names a page, else returns false.
export async function servePage(pathname, query, { qr }, res) {
  const qrImage = /^\/qrcode\/([0-9a-f]+)\.png$/.exec(pathname);
  if (qrImage) {
    if (!qr.find(qrImage[1])) return false;
    send(res, 200, await QrLogins.png(qr.confirmAddress(qrImage[1])), 'image/png');
    return true;
  }
  const make = PAGES[pathname]
    || (pathname.startsWith('/touch/') && (() => page('活动详情', [`页面 ${pathname} 的示例内容。`])))
    || (pathname.startsWith('/download/') && (() => page('下载Tavrin桌面版', ['最新版本 1.2.0，请下载后覆盖安装。'])));
  if (!make) return false;
  send(res, 200, make(query), 'text/html; charset=utf-8');
  return true;
}
