// Popups on a long page, driven by the browser tests through window.fixture and window.log.
import { createApp } from 'vue';
import '@/runtime/base.css';
import App from './App.vue';

window.log = [];
document.addEventListener('keydown', (event) => window.log.push(`page-key:${event.key}`));
createApp(App).mount('#app');
