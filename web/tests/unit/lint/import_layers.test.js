// @vitest-environment node
import { fileURLToPath } from 'node:url';
import { RuleTester } from 'eslint';
import { describe, it } from 'vitest';
import importLayers from '../../../lint/import_layers.js';

RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const webFile = (webPath) => fileURLToPath(new URL(`../../../${webPath}`, import.meta.url));
const tester = new RuleTester({ languageOptions: { ecmaVersion: 'latest', sourceType: 'module' } });

const allowed = [
  ['main.js', "import { createRuntime } from '@/runtime/app';"],
  ['pages/home/index.js', "import { x } from '../../screens/question/question_screen';"],
  ['screens/question/question_screen.js', "import { WHITE_BAR } from '@/core/registry';"],
  ['engine/session.js', "import { isSuccess } from '@/core/envelope';"],
  ['engine/uploads.js', "import { chooseImage } from '@/runtime';"],
  ['engine/x.js', "import { list } from '../api/questions';"],
  ['core/request.js', "import { request } from '../runtime/request.js';"],
  ['runtime/app.js', "const s = () => import('./components/Swiper.vue');"],
  ['runtime/components/x.js', "import { h } from 'vue'; import '../overlays.js';"],
  ['tests/unit/x.test.js', "import page from '@/pages/home/index.vue';"],
];

const upward = [
  ['runtime/query.js', "import { isSuccess } from '../core/envelope';", 'core'],
  ['runtime/components/x.js', "import '../../components/wide-button.css';", 'components'],
  ['core/registry.js', "export const r = import.meta.glob('../pages/**/index.vue');", 'pages'],
  ['core/x.js', "export * from '@/engine/settings';", 'engine'],
  ['api/questions.js', "export { a } from '../screens/question/question_screen';", 'screens'],
  ['engine/x.js', "const m = () => import('@/pages/home/home_model.js');", 'pages'],
  ['engine/x.js', "const m = import.meta.glob(['/main.js']);", 'main.js'],
];

tester.run('import-layers', importLayers, {
  valid: allowed.map(([file, code]) => ({ filename: webFile(file), code })),
  invalid: [
    ...upward.map(([file, code, to]) => ({
      filename: webFile(file),
      code,
      errors: [{ message: new RegExp(`may not import ${to}/ `) }],
    })),
    ...["import { ref } from 'vue';", "import v from './view.vue';", "import { mount } from '@vue/test-utils';"]
      .map((code) => ({ filename: webFile('engine/x.js'), code, errors: [{ messageId: 'vue' }] })),
  ],
});
