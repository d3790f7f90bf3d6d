import { cpSync } from 'node:fs';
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

export default defineConfig({
  base: '/',
  plugins: [vue(), copyStatic],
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
