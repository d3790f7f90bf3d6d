// Lint rules of the web client: ESLint's and Vue's recommended sets, console output only where
// the client is meant to log, one naming rule for file names and one direction for imports.
import js from '@eslint/js';
import checkFile from 'eslint-plugin-check-file';
import vue from 'eslint-plugin-vue';
import globals from 'globals';
import importLayers from './lint/import_layers.js';

// A test file takes the name of what it tests: snake_case for a module, kebab-case for a component.
const SNAKE_OR_KEBAB_CASE = '@(+([a-z])*([a-z0-9])*(_+([a-z0-9]))|+([a-z])*([a-z0-9])*(-+([a-z0-9])))';

export default [
  { ignores: ['dist/**'] },
  js.configs.recommended,
  ...vue.configs['flat/essential'],
  {
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: globals.browser },
    plugins: { 'check-file': checkFile, tvr: { rules: { 'import-layers': importLayers } } },
    rules: {
      'tvr/import-layers': 'error',
      // Failures are reported with console.warn and console.error; plain console.log lines are
      // part of a module's behaviour and allowed only in the modules below.
      'no-console': ['error', { allow: ['warn', 'error'] }],
      // Modules are snake_case, components kebab-case, except the runtime's built-in components
      // and a fixture app's root, which are PascalCase.
      'check-file/filename-naming-convention': ['error', {
        '!(tests)/**/*.{js,mjs}': 'SNAKE_CASE',
        '*.{js,mjs}': 'SNAKE_CASE',
        'tests/**/*.{js,mjs}': SNAKE_OR_KEBAB_CASE,
        '!(runtime|tests)/**/*.vue': 'KEBAB_CASE',
        'tests/browser/fixture/**/*.vue': 'KEBAB_CASE',
        'runtime/components/*.vue': 'PASCAL_CASE',
        'tests/browser/*_fixture/*.vue': 'PASCAL_CASE',
      }, { ignoreMiddleExtensions: true }],
      // A component is named after its file (answer-card.vue is AnswerCard).
      'vue/match-component-file-name': ['error', { extensions: ['vue'] }],
      // Leaving a field out of a copy with a rest pattern is how records are trimmed here.
      'no-unused-vars': ['error', { ignoreRestSiblings: true }],
    },
  },
  {
    // The console lines these modules write are named behaviour: the request layer's reply and
    // jump logs, navigation's outcome lines, the attribution and layout logs, the start page's
    // pre-checks and the exam switch's reply log (in the catalogue calls).
    files: [
      'core/request.js',
      'core/body_decoder.js',
      'core/navigation.js',
      'core/share_attribution.js',
      'core/app_globals.js',
      'pages/start/start_page.js',
      'api/catalogue.js',
    ],
    rules: { 'no-console': 'off' },
  },
  {
    // The runtime's built-in components stand for the platform's one-word tags (swiper, …).
    files: ['runtime/components/*.vue'],
    rules: { 'vue/multi-word-component-names': 'off' },
  },
  {
    // Build configuration and tests run under Node; tests watch the console lines and the
    // browser tests' runner reports on it.
    files: ['*.config.js', 'lint/**', 'tests/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
    rules: { 'no-console': 'off' },
  },
];
