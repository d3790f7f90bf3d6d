// Session ids. They carry their own MAC, so a session handed out by an earlier run of
// this server (kept in the app's storage) stays valid after a restart; logout and
// expiry are remembered in memory.
//   guest:     d<first 12 digits of the dno>_<issued, base 36>_<mac>
//   signed in: <uid>s<random>_<issued, base 36>_<mac>   (leading digits, then "s")
import { createHmac, randomBytes } from 'node:crypto';

const GUEST = /^d([0-9a-f]{12})$/;
const USER = /^(\d+)s[0-9a-f]+$/;

export class SessionBook {
  constructor({ secret = 'tvr-devbackend-sessions', ttlMs = 0, now = Date.now } = {}) {
    this.secret = secret;
    this.ttlMs = ttlMs;
    this.now = now;
    this.reset();
  }

  reset() {
    this.revoked = new Set();
    this.notBefore = 0;
  }

  guestFor(dno) {
    return this.#sign(`d${dno.slice(0, 12)}`);
  }

  userFor(uid) {
    return this.#sign(`${uid}s${randomBytes(4).toString('hex')}`);
  }

  // The session behind a sid, or null when it is unknown, forged, revoked or expired.
  parse(sid) {
    if (typeof sid !== 'string' || this.revoked.has(sid)) return null;
    const [head, issued36, mac] = sid.split('_');
    if (!mac || this.#mac(`${head}_${issued36}`) !== mac) return null;
    const issuedAt = parseInt(issued36, 36) * 1000;
    if (issuedAt < this.notBefore) return null;
    if (this.ttlMs > 0 && this.now() - issuedAt > this.ttlMs) return null;
    const user = USER.exec(head);
    if (user) return { sid, kind: 'user', uid: Number(user[1]), contextKey: `u:${user[1]}` };
    const guest = GUEST.exec(head);
    if (guest) return { sid, kind: 'guest', contextKey: `d:${guest[1]}` };
    return null;
  }

  revoke(sid) {
    this.revoked.add(sid);
  }

  // Every session handed out so far stops counting.
  expireAll() {
    this.notBefore = Math.floor(this.now() / 1000) * 1000 + 1000;
  }

  #sign(head) {
    // After expireAll a session issued within the same second must still count.
    const issued = Math.max(Math.floor(this.now() / 1000), this.notBefore / 1000).toString(36);
    const body = `${head}_${issued}`;
    return `${body}_${this.#mac(body)}`;
  }

  #mac(text) {
    return createHmac('sha256', this.secret).update(text).digest('hex').slice(0, 16);
  }
}
