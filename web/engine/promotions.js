// The promotion popups a loaded window may ask for in its `alert`: the share popup with the
// progress through the set (type 2, reported as a share view) and the QR code popup (type 1),
// which closes again when the screen comes back. Their fields in the session's state are
// PROMOTIONS_CLOSED's; `shares` is the api the session reports the share view to.

export const PROMOTIONS_CLOSED = Object.freeze({
  showPopup: false,
  qrCodeImage: '',
  contentText: '',
  showSharePopup: false,
  shareProgress: 0,
  shareContentText: '',
  share_tip: '',
  share_title: '',
  share_path: '',
  share_cover_image: '',
});

export function createPromotions({ state, set, shares }) {
  let qrOpenedByLoad = false;

  function open(reply) {
    const alert = reply.alert;
    if (!alert || typeof alert !== 'object') return;
    if (Number(alert.alert_type) === 2) {
      const total = Number(reply.total_entries) || 1;
      set({
        shareProgress: Math.trunc((Number(reply.answer_position) || 0) / total * 100),
        shareContentText: alert.two_desc ?? '',
        share_tip: alert.two_bottom_desc ?? '',
        share_title: alert.share_xcx_title ?? '',
        share_path: alert.share_xcx_path ?? '',
        share_cover_image: alert.share_cover_image ?? '',
        showSharePopup: true,
      });
      Promise.resolve(shares.promotionDetail()).catch(() => {});
    } else if (Number(alert.alert_type) === 1) {
      qrOpenedByLoad = true;
      set({ qrCodeImage: alert.qr_code_url ?? '', contentText: alert.two_title ?? '', showPopup: true });
    }
  }

  // `name`: 'qrcode' or 'share'.
  function close(name) {
    if (name === 'qrcode') set({ showPopup: false });
    else if (name === 'share') set({ showSharePopup: false });
  }

  // The screen is shown again.
  function screenShown() {
    if (qrOpenedByLoad && state.showPopup) set({ showPopup: false });
    qrOpenedByLoad = false;
  }

  return { open, close, screenShown };
}
