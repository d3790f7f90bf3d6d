// Client entry: the page runtime with the registry, the application globals, then the first page.
// Inside a shell whose proxy could not start, only the message saying so.
import { launchApp } from '@/core/app_globals';
import { ROUTES } from '@/core/navigation';
import { ROUTE_TABLE, buildRoutes, globalStyle, tabBar } from '@/core/registry';
import { fetchResponseKey } from '@/core/response_key';
import { shellProxyListening } from '@/core/shell_bridge';
import { retireStartPicture } from '@/core/start_picture';
import { createRuntime } from '@/runtime/app';
import { markStartup } from '@/runtime/startup_marks';
import { defineAsyncComponent, watch } from 'vue';

markStartup('client-entry');

// Answers that an earlier run could not deliver go out once the first page is shown. A screen
// that adds an answer before then reads the stored ones first and queues its own behind them.
function resendEarlierAnswers() {
  import('@/core/answer_queue')
    .then(({ startAnswerQueue }) => startAnswerQueue())
    .catch((err) => console.error('answer queue failed to start', err));
}

// Every start opens the start page, and a signed-in user's goes on to home at once, so both
// come with the entry; every other screen is loaded when it is first opened, or ahead of that
// (`preloadPage`). The globs take literal lists only.
const launchScreens = import.meta.glob(['/pages/start/index.vue', '/pages/home/index.vue'], { eager: true });
const laterScreens = import.meta.glob(['/pages/**/index.vue', '!/pages/start/index.vue', '!/pages/home/index.vue']);

// The start picture stands for the screen the start page leads to: it goes once a screen other
// than the start page is shown.
function retirePictureAfterStart(router) {
  const stop = watch(router.top, (page) => {
    if (!page || page.path === ROUTES.START) return;
    retireStartPicture();
    stop();
  });
}

function startClient() {
  const routes = buildRoutes(ROUTE_TABLE, {
    ...laterScreens,
    ...Object.fromEntries(Object.entries(launchScreens).map(([file, screen]) => [file, () => Promise.resolve(screen)])),
  });
  const runtime = createRuntime({ routes, tabBar, globalStyle, notFound: ROUTES.START });
  retirePictureAfterStart(runtime.router);
  // Backend and user HTML reaches every screen through this one sanitising component, loaded
  // with the first screen that shows rich text.
  runtime.app.component('tvr-rich-text', defineAsyncComponent(() => import('@/components/rich-text.vue')));
  launchApp();
  // Asked for now, so that the first enciphered answer is read without a wait for the shell.
  fetchResponseKey();
  runtime.mount('#app')
    .catch((err) => {
      retireStartPicture();
      console.error('first page failed to open', err?.errMsg || err);
    })
    .finally(resendEarlierAnswers);
}

if (shellProxyListening()) startClient();
else {
  retireStartPicture();
  import('@/core/proxy_failure')
    .then(({ showProxyFailure }) => showProxyFailure(document.getElementById('app')))
    .catch((err) => console.error('proxy failure message failed to show', err));
}
