// The two promotion popups a question set may open with: a QR code to follow the
// official account (alert_type 1) and the share-progress popup (alert_type 2).
import QRCode from 'qrcode';
import { svgData, avatarImage } from './images.js';

// A scannable QR code drawn as SVG, one square per dark module, inside a quiet zone.
function qrImage(text) {
  const { modules } = QRCode.create(text, { errorCorrectionLevel: 'M' });
  const quiet = 4;
  const side = modules.size + quiet * 2;
  const squares = [];
  for (let row = 0; row < modules.size; row += 1) {
    for (let col = 0; col < modules.size; col += 1) {
      if (modules.get(row, col)) squares.push(`M${col + quiet} ${row + quiet}h1v1h-1z`);
    }
  }
  return svgData(`<svg xmlns="http://www.w3.org/2000/svg" width="${side * 8}" height="${side * 8}" viewBox="0 0 ${side} ${side}" shape-rendering="crispEdges"><rect width="${side}" height="${side}" fill="#fff"/><path d="${squares.join('')}" fill="#000"/></svg>`);
}

export const QR_ALERT = {
  alert_type: 1,
  qr_code_url: qrImage('https://www.tavrin.app/follow?from=practice'),
  two_title: '关注<b>Tavrin刷题</b>公众号，每天推送高频考点',
};

export const SHARE_ALERT = {
  alert_type: 2,
  two_desc: '<p>已经刷完一部分真题啦，分享给同学<b>一起备考</b>吧！</p>',
  two_bottom_desc: '已有3位同学和你一起刷题',
  share_xcx_title: '我正在用Tavrin刷历年真题',
  share_xcx_path: '/pages/home/index?fr=share_progress',
  share_cover_image: avatarImage('刷', '#2e6ff2'),
};
