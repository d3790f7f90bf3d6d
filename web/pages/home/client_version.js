// The running client's version as home and settings show and check it; should the
// asynchronous reading fail, the synchronous one still gives it.
import { getVersionInfo, getVersionInfoSync } from '@/core/version';

export async function clientVersion() {
  try {
    return await getVersionInfo();
  } catch {
    return getVersionInfoSync();
  }
}
