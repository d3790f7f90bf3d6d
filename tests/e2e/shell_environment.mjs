// The environment a shell runs in for tests and benchmarks: the proxy target, and its data,
// cache and settings folders under `dataHome`, so every start begins from nothing of its own.
// Without test-runner imports, so benchmarks use it as well.
import { join } from 'node:path';

export const shellEnvironment = (target, dataHome, extra = {}) => ({
  ...process.env,
  TVR_PROXY_TARGET: target,
  XDG_DATA_HOME: dataHome,
  XDG_CACHE_HOME: join(dataHome, 'cache'),
  XDG_CONFIG_HOME: join(dataHome, 'config'),
  ...extra,
});
