// The runtime's overlays beside popups on the popup layer, driven by the browser tests
// through window.fixture and window.log.
import { createApp } from 'vue';
import '@/runtime/base.css';
import App from './App.vue';

window.log = [];
createApp(App).mount('#app');
