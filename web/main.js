// Client entry: the page runtime with the registry, the application globals, then the first page.
// Inside a shell whose proxy could not start, only the message saying so.
import { startAnswerQueue } from '@/core/answer_queue';
import { launchApp } from '@/core/app_globals';
import { showProxyFailure } from '@/core/proxy_failure';
import { globalStyle, routes, tabBar } from '@/core/registry';
import { shellProxyListening } from '@/core/shell_bridge';
import { createRuntime } from '@/runtime/app';
import { markStartup } from '@/runtime/startup_marks';
import { defineAsyncComponent } from 'vue';

markStartup('client-entry');

function startClient() {
  const runtime = createRuntime({ routes, tabBar, globalStyle, notFound: '/pages/start/index' });
  // Backend and user HTML reaches every screen through this one sanitising component, loaded
  // with the first screen that shows rich text.
  runtime.app.component('tvr-rich-text', defineAsyncComponent(() => import('@/components/rich-text.vue')));
  launchApp();
  // Answers that an earlier run could not deliver go out now, before any screen adds new ones.
  startAnswerQueue();
  runtime.mount('#app').catch((err) => console.error('first page failed to open', err?.errMsg || err));
}

if (shellProxyListening()) startClient();
else showProxyFailure(document.getElementById('app'));
