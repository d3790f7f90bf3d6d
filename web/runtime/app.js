// Creates the page runtime for a registry and mounts it.
import { createApp, defineAsyncComponent, h } from 'vue';
import './base.css';
import { bindRouter } from './active_router.js';
import AppShell from './components/AppShell.vue';
import Swiper from './components/Swiper.vue';
import SwiperItem from './components/SwiperItem.vue';
import TvrButton from './components/TvrButton.vue';
import { control } from './control.js';
import { createRouter } from './router.js';
import { setChromeHeight } from './system_info.js';

const NAVBAR_HEIGHT_PX = 44;
const TABBAR_HEIGHT_PX = 50;

export function createRuntime({ routes, tabBar = {}, globalStyle = {}, notFound } = {}) {
  const router = createRouter({ routes, tabBar, globalStyle, notFound });
  bindRouter(router);
  setChromeHeight(() => {
    const top = router.top.value;
    if (!top) return 0;
    return (top.style.navigationStyle === 'custom' ? 0 : NAVBAR_HEIGHT_PX) + (top.isTab ? TABBAR_HEIGHT_PX : 0);
  });

  const app = createApp({ render: () => h(AppShell, { router, tabBar }) });
  // The swiper comes with the client: home's banners use it in the first frame, and a chunk's
  // style sheet still loading holds back the engine's paint of the whole page. The scroll view
  // loads with the first screen that uses it.
  app.component('tvr-swiper', Swiper);
  app.component('tvr-swiper-item', SwiperItem);
  app.component('tvr-scroll-view', defineAsyncComponent(() => import('./components/ScrollView.vue')));
  app.component('tvr-button', TvrButton);
  app.directive('control', control);

  return {
    app,
    router,
    // Mounts the shell and opens the page of the current address; resolves once it is shown.
    mount(selector) {
      app.mount(selector);
      return router.start();
    },
  };
}
