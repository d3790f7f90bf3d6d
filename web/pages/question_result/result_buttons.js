// What a button named by the backend does: restart (the screen's own flow), share, or follow its link.
import { sharePage } from '@/runtime';
import { navigateByUrl } from '@/core/navigation';
import { RESTART_LINK, SHARE_LINK } from './result_common';

export function pressResultButton(url, { restart, replace = false }) {
  if (url === RESTART_LINK) restart();
  else if (url === SHARE_LINK) sharePage();
  else if (url) navigateByUrl(url, { replace });
}
