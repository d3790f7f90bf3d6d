import { cpSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import vue from '@vitejs/plugin-vue';
import { defineConfig } from 'vite';
import buildDefaults from './core/build_defaults.json' with { type: 'json' };

const webRoot = fileURLToPath(new URL('.', import.meta.url));
// The backend that `npm run dev` forwards to; the shell's proxy does this job in the app.
const backend = (process.env.TVR_BACKEND_BASE || buildDefaults.backendBase).replace(/\/+$/, '');

function forward(prefix, base) {
  return {
    target: backend,
    changeOrigin: true,
    rewrite: (path) => path.replace(new RegExp(`^${prefix}`), base),
  };
}

// Screens address images as "/static/…": the dev server finds them under the web root,
// the build copies the folder beside the bundles.
const copyStatic = {
  name: 'tvr-copy-static',
  apply: 'build',
  closeBundle() {
    cpSync(`${webRoot}static`, `${webRoot}dist/static`, { recursive: true });
  },
};

// The page script that paints the start picture and then loads the client: a plain script, served
// as it stands and run in place after the app's root. The entry's tag gives way to it; the entry
// itself stays preloaded from the head, so that a start without a picture does not wait for it.
const START_PICTURE = 'start_picture.js';
const startPicture = {
  name: 'tvr-start-picture',
  apply: 'build',
  transformIndexHtml: {
    order: 'post',
    handler(html) {
      const entry = /\n?\s*<script type="module"[^>]* src="([^"]+)"><\/script>/.exec(html);
      if (!entry) throw new Error('index.html has no module entry for the start picture to load');
      return {
        html: html.replace(entry[0], `\n  <link rel="modulepreload" crossorigin href="${entry[1]}">`),
        tags: [{ tag: 'script', attrs: { src: `/${START_PICTURE}`, 'data-entry': entry[1] }, injectTo: 'body' }],
      };
    },
  },
  generateBundle() {
    this.emitFile({ type: 'asset', fileName: START_PICTURE, source: readFileSync(`${webRoot}${START_PICTURE}`, 'utf8') });
  },
};

export default defineConfig({
  base: '/',
  plugins: [vue(), copyStatic, startPicture],
  resolve: { alias: { '@': webRoot } },
  publicDir: false,
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    emptyOutDir: true,
    // The web view loads module preloads itself.
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
  server: {
    proxy: {
      '/wxcx/': forward('/wxcx/', '/wxcx/'),
      '/qnapi/': forward('/qnapi/', '/api/'),
    },
  },
});
