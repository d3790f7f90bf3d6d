// Client entry: the page runtime with the registry, the application globals, then the first page.
import { launchApp } from '@/core/app_globals';
import { globalStyle, routes, tabBar } from '@/core/registry';
import { createRuntime } from '@/runtime/app';

const runtime = createRuntime({ routes, tabBar, globalStyle, notFound: '/pages/start/index' });
launchApp();
runtime.mount('#app').catch((err) => console.error('first page failed to open', err?.errMsg || err));
