// Client entry: the page runtime with the registry, the application globals, then the first page.
import { startAnswerQueue } from '@/core/answer_queue';
import { launchApp } from '@/core/app_globals';
import { globalStyle, routes, tabBar } from '@/core/registry';
import { createRuntime } from '@/runtime/app';
import { defineAsyncComponent } from 'vue';

const runtime = createRuntime({ routes, tabBar, globalStyle, notFound: '/pages/start/index' });
// Backend and user HTML reaches every screen through this one sanitising component, loaded
// with the first screen that shows rich text.
runtime.app.component('tvr-rich-text', defineAsyncComponent(() => import('@/components/rich-text.vue')));
launchApp();
// Answers that an earlier run could not deliver go out now, before any screen adds new ones.
startAnswerQueue();
runtime.mount('#app').catch((err) => console.error('first page failed to open', err?.errMsg || err));
