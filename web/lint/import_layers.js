// Imports across the web client's folders run one way, from the screens down to the page runtime:
// a file imports its own layer and the layers below it. Relative paths are resolved, so
// '../core/x' counts as much as '@/core/x'. The engine also stays free of Vue, so its rules run
// and test without a component in sight.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB_ROOT = fileURLToPath(new URL('..', import.meta.url));

// Top to bottom; each entry lists the folders (and files) directly under web/ that form a layer.
const LAYERS = [
  { name: 'screens', members: ['main.js', 'pages', 'screens', 'components'] },
  { name: 'engine', members: ['engine'] },
  { name: 'services', members: ['api', 'core'] },
  { name: 'runtime', members: ['runtime'] },
];
const VUE_FREE = ['engine'];
const DIRECTION = LAYERS.map((layer) => layer.name).join(' → ');

function layerOf(member) {
  return LAYERS.findIndex((layer) => layer.members.includes(member));
}

// The folder (or file) directly under web/ that a web-relative path starts with.
function topOf(webPath) {
  return webPath.split(/[\\/]/)[0];
}

// What an import names under web/, or null for a package.
function importedTop(source, file) {
  if (source.startsWith('@/')) return topOf(source.slice(2));
  // Vite resolves a leading "/" (import.meta.glob) from the web root.
  if (source.startsWith('/')) return topOf(source.slice(1));
  if (source.startsWith('.')) return topOf(path.relative(WEB_ROOT, path.resolve(path.dirname(file), source)));
  return null;
}

function isVue(source) {
  return source === 'vue' || source.startsWith('@vue/') || source.endsWith('.vue');
}

// import.meta.glob('…') and import.meta.glob(['…', …]) load modules as much as import does.
function globSources(call) {
  const callee = call.callee;
  const isGlob = callee.type === 'MemberExpression' && callee.property.name === 'glob'
    && callee.object.type === 'MetaProperty' && callee.object.property.name === 'meta';
  if (!isGlob || !call.arguments.length) return [];
  const first = call.arguments[0];
  const patterns = first.type === 'ArrayExpression' ? first.elements : [first];
  return patterns.filter((node) => node?.type === 'Literal' && typeof node.value === 'string');
}

export default {
  meta: {
    type: 'problem',
    docs: { description: `imports run one way: ${DIRECTION}; the engine imports no Vue` },
    schema: [],
    messages: {
      upward: `{{from}}/ is in the {{fromLayer}} layer and may not import {{to}}/ ({{toLayer}}): imports run ${DIRECTION}.`,
      vue: '{{from}}/ stays free of Vue: "{{source}}" is a Vue import.',
    },
  },
  create(context) {
    const file = context.filename;
    const from = topOf(path.relative(WEB_ROOT, file));
    const fromLayer = layerOf(from);
    if (fromLayer < 0) return {};

    function check(node) {
      const source = node.value;
      if (VUE_FREE.includes(from) && isVue(source)) {
        context.report({ node, messageId: 'vue', data: { from, source } });
        return;
      }
      const to = importedTop(source, file);
      const toLayer = to === null ? -1 : layerOf(to);
      if (toLayer >= 0 && toLayer < fromLayer) {
        context.report({
          node,
          messageId: 'upward',
          data: { from, fromLayer: LAYERS[fromLayer].name, to, toLayer: LAYERS[toLayer].name },
        });
      }
    }
    function checkSourceOf(node) {
      if (node.source?.type === 'Literal' && typeof node.source.value === 'string') check(node.source);
    }
    return {
      ImportDeclaration: checkSourceOf,
      ExportNamedDeclaration: checkSourceOf,
      ExportAllDeclaration: checkSourceOf,
      ImportExpression: checkSourceOf,
      CallExpression: (node) => globSources(node).forEach(check),
    };
  },
};
