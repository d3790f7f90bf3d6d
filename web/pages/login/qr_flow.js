// The desktop QR login: fetch a code, poll its scan result every two seconds while the
// screen is visible, and hand over the session id once the phone confirms. The flow owns
// the QR fields of the screen and reports every change through `publish`; the services
// (requests, activation, toasts, the after-login jump) are injected so the flow can run
// without a page.
import { isSuccess } from '@/core/envelope';
import { createLatestRequest } from '@/core/latest_request';
import { readQrCodeReply, readSessionId, classifyStatusWord } from './scan_reply';
import { POLL_INTERVAL_MS } from './poll_interval';

export { POLL_INTERVAL_MS };

export const QR_TEXT = Object.freeze({
  prompt: '请使用手机端扫码登录',
  loading: '二维码加载中...',
  initFailed: '初始化失败，请稍后重试',
  qrFailed: '二维码获取失败',
  qrFailedRetry: '二维码获取失败，请重试',
  noImage: '二维码地址为空',
  noKey: '二维码缺少登录凭证，无法刷新登录状态',
  awaitingConfirm: '等待手机端确认登录',
  succeeded: '登录成功，正在进入...',
  loginToast: '登录成功',
  expired: '二维码已失效，请重新获取',
  scanned: '已扫码，请在手机端确认登录',
  notYet: '暂未登录，请稍后再试',
  resultFailed: '获取扫码结果失败',
  noKeyToRefresh: '暂无二维码登录凭证，请重新获取二维码',
});

export function initialQrState() {
  return {
    qrCodeUrl: '',
    qrLoginToken: '',
    qrLoginStatusText: QR_TEXT.prompt,
    qrLoading: false,
    qrChecking: false,
  };
}

export function createQrLoginFlow(services, publish) {
  const state = initialQrState();
  let timer = null;
  let succeeded = false;
  // A scan result is applied only while its code is still the one on show, so a late reply
  // about a replaced code cannot stop or overwrite the new one.
  const scanChecks = createLatestRequest();
  // Polling runs only while the screen is visible; a code that arrives while it is hidden
  // (or after it is gone) waits for the next showing.
  let visible = true;

  function set(patch) {
    Object.assign(state, patch);
    publish({ ...patch });
  }

  function stopPolling() {
    if (timer !== null) clearInterval(timer);
    timer = null;
  }

  function startPolling() {
    if (!visible || !state.qrLoginToken || timer !== null || succeeded) return;
    timer = setInterval(() => checkResult(false), POLL_INTERVAL_MS);
  }

  async function loadQrCode() {
    if (state.qrLoading) return;
    stopPolling();
    succeeded = false;
    scanChecks.drop();
    set({ qrLoading: true, qrChecking: false, qrCodeUrl: '', qrLoginToken: '', qrLoginStatusText: QR_TEXT.loading });
    try {
      if (!(await services.activate())) {
        services.toast(services.activationError());
        set({ qrLoginStatusText: QR_TEXT.initFailed });
        return;
      }
      const reply = (await services.requestQrCode())?.data;
      if (!isSuccess(reply)) {
        const reason = reply?.error_reason || QR_TEXT.qrFailed;
        set({ qrLoginStatusText: reason });
        services.toast(reason);
        return;
      }
      const { imageUrl, scanKey } = readQrCodeReply(reply);
      if (!imageUrl) {
        set({ qrLoginStatusText: QR_TEXT.noImage });
        return;
      }
      set({ qrCodeUrl: imageUrl, qrLoginToken: scanKey, qrLoginStatusText: scanKey ? QR_TEXT.prompt : QR_TEXT.noKey });
      if (scanKey && visible) {
        startPolling();
        checkResult(false);
      }
    } catch (error) {
      console.warn('load desktop qrcode failed', error);
      set({ qrLoginStatusText: QR_TEXT.qrFailedRetry });
      services.toast(QR_TEXT.qrFailed);
    } finally {
      set({ qrLoading: false });
    }
  }

  async function checkResult(manual) {
    if (!state.qrLoginToken || state.qrChecking) return;
    const isCurrent = scanChecks.begin();
    set({ qrChecking: true });
    try {
      const reply = (await services.requestScanResult(state.qrLoginToken))?.data;
      if (!isCurrent()) return;
      if (!isSuccess(reply)) {
        set({ qrLoginStatusText: reply?.error_reason || QR_TEXT.awaitingConfirm });
        if (manual && reply?.error_reason) services.toast(reply.error_reason);
        return;
      }
      const sid = readSessionId(reply);
      if (sid) {
        succeeded = true;
        stopPolling();
        services.storeSid(sid);
        set({ qrLoginStatusText: QR_TEXT.succeeded });
        services.toast(QR_TEXT.loginToast, 'success');
        await services.afterLogin(reply.error_url || '');
        return;
      }
      const status = classifyStatusWord(reply);
      if (status === 'expired') {
        stopPolling();
        set({ qrLoginStatusText: QR_TEXT.expired });
      } else if (status === 'scanned') {
        set({ qrLoginStatusText: QR_TEXT.scanned });
      } else {
        set({ qrLoginStatusText: manual ? QR_TEXT.notYet : QR_TEXT.prompt });
      }
    } catch (error) {
      if (!isCurrent()) return;
      if (manual) services.toast(QR_TEXT.resultFailed);
      else console.warn('check desktop qrcode result failed', error);
    } finally {
      if (isCurrent()) set({ qrChecking: false });
    }
  }

  function refreshStatus() {
    if (state.qrLoginToken) return checkResult(true);
    set({ qrLoginStatusText: QR_TEXT.noKeyToRefresh });
    return Promise.resolve();
  }

  function show() {
    visible = true;
    startPolling();
  }

  function hide() {
    visible = false;
    stopPolling();
  }

  return {
    state,
    loadQrCode,
    refreshStatus,
    show,
    hide,
    get polling() { return timer !== null; },
  };
}

export const HOME_ROUTE = '/pages/home/index';

// Where a successful login leads: the reply's own link first (it may ask for an account
// choice), then the page that sent the user here, then home.
export function afterLoginTarget(errorUrl, jumpUrl) {
  const target = [errorUrl, jumpUrl].find((candidate) => typeof candidate === 'string' && candidate !== '') || HOME_ROUTE;
  return target.trim() || HOME_ROUTE;
}
