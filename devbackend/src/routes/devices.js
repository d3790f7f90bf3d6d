// Device activation: checks the dno and replies with the device's guest session, or keeps a
// signed-in session that a forced re-activation sends along.
import { ok, fail } from '../envelope.js';
import { isValidDno } from '../device-number.js';

export const routes = [
  {
    family: 'api', method: 'POST', path: 'devices/active', auth: 'none',
    handle({ payload, sessions, dnoModulus }) {
      if (!isValidDno(payload.dno, dnoModulus)) return fail(-1, '设备号校验失败，请卸载后重新安装');
      const current = sessions.parse(payload.sid);
      return ok({ sid: current?.kind === 'user' ? current.sid : sessions.guestFor(payload.dno) });
    },
  },
];
