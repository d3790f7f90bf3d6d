// QR login keys. A key is waiting until the phone scans it, then scanned, then
// confirmed with a user; unconfirmed keys expire. With auto-confirm a key counts as
// scanned halfway through the delay and confirmed at its end, computed when asked,
// so no timers are left running.
import { randomBytes } from 'node:crypto';
import QRCode from 'qrcode';
import { QR_TTL_MS } from './config.js';

export class QrLogins {
  constructor({ ttlMs = QR_TTL_MS, autoConfirmMs = null, defaultUid, onIssued = () => {}, now = Date.now } = {}) {
    this.onIssued = onIssued;
    this.baseUrl = '';
    this.ttlMs = ttlMs;
    this.autoConfirmMs = autoConfirmMs;
    this.defaultUid = defaultUid;
    this.now = now;
    this.reset();
  }

  // The address the QR image encodes: opening it confirms the login.
  confirmAddress(key) {
    return `${this.baseUrl}/__control/confirm?key=${key}`;
  }

  reset() {
    this.keys = new Map();
    this.lastKey = null;
  }

  issue() {
    const key = randomBytes(12).toString('hex');
    this.keys.set(key, { key, issuedAt: this.now(), scannedAt: null, confirmedAt: null, uid: null, multi: false, expired: false, sid: null });
    this.lastKey = key;
    this.onIssued(this.confirmAddress(key));
    return key;
  }

  // "latest" names the key issued last, for confirming by hand.
  find(key) {
    return this.keys.get(key === 'latest' ? this.lastKey : key) ?? null;
  }

  scan(record) {
    record.scannedAt ??= this.now();
  }

  confirm(record, { uid = this.defaultUid, multi = false } = {}) {
    this.scan(record);
    record.confirmedAt ??= this.now();
    record.uid ??= uid;
    record.multi = record.multi || multi;
  }

  expire(record) {
    record.expired = true;
  }

  // One of waiting, scanned, confirmed, expired.
  state(record) {
    const now = this.now();
    if (record.confirmedAt === null && this.autoConfirmMs !== null) {
      if (now - record.issuedAt >= this.autoConfirmMs) this.confirm(record);
      else if (now - record.issuedAt >= this.autoConfirmMs / 2) this.scan(record);
    }
    if (record.confirmedAt !== null) return 'confirmed';
    if (record.expired || now - record.issuedAt > this.ttlMs) return 'expired';
    return record.scannedAt !== null ? 'scanned' : 'waiting';
  }

  describe(record) {
    const { key, issuedAt, uid, multi } = record;
    return { key, state: this.state(record), issued_at: new Date(issuedAt).toISOString(), uid, multi };
  }

  static png(text) {
    return QRCode.toBuffer(text, { type: 'png', width: 240, margin: 1, errorCorrectionLevel: 'M' });
  }
}
