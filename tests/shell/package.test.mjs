// What `make install` and `make package` deliver: valid desktop entry and AppStream
// metainfo, icons in every hicolor size, a Debian package that names its dependencies and
// holds only its own files, and a packaged executable that starts.
// Run under dbus-run-session and xvfb-run with PACKAGE_BUILD_DIR (a build of the product).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchShell, findWindow, quitShell, runTool } from '../e2e/shell_driver.mjs';

const build = process.env.PACKAGE_BUILD_DIR;
const id = 'app.tavrin.tavro.desktop';
const iconSizes = [16, 24, 32, 48, 64, 128, 256, 512];
const run = (program, args) => runTool(program, args, { timeoutMs: 300000 });
const files = {
  executable: 'usr/bin/tvr-desktop',
  desktop: `usr/share/applications/${id}.desktop`,
  metainfo: `usr/share/metainfo/${id}.metainfo.xml`,
  scalableIcon: `usr/share/icons/hicolor/scalable/apps/${id}.svg`,
  ...Object.fromEntries(iconSizes.map((size) => [`icon${size}`, `usr/share/icons/hicolor/${size}x${size}/apps/${id}.png`])),
};

test('make install lays out a valid desktop entry, metainfo and icons', () => {
  const root = mkdtempSync(join(tmpdir(), 'tvr-install-'));
  run('cmake', ['--install', build, '--prefix', join(root, 'usr')]);
  run('desktop-file-validate', [join(root, files.desktop)]);
  run('appstreamcli', ['validate', '--no-net', join(root, files.metainfo)]);
  for (const size of iconSizes) assert.match(run('file', ['-b', join(root, files[`icon${size}`])]), new RegExp(`^PNG image data, ${size} x ${size},`));
  assert.match(run('file', ['-b', join(root, files.executable)]), /ELF 64-bit LSB .*executable/);
});

test('the Debian package names its dependencies, holds only its files, and its executable starts', async () => {
  const out = mkdtempSync(join(tmpdir(), 'tvr-package-'));
  run('cpack', ['-G', 'DEB', '--config', join(build, 'CPackConfig.cmake'), '-B', out]);
  const [deb, ...others] = readdirSync(out).filter((name) => name.endsWith('.deb'));
  assert.ok(deb && others.length === 0, `one package, got ${readdirSync(out)}`);

  assert.equal(run('dpkg-deb', ['-f', join(out, deb), 'Package']).trim(), 'tvr-desktop');
  const depends = run('dpkg-deb', ['-f', join(out, deb), 'Depends']).split(',').map((entry) => entry.trim().split(' ')[0]);
  for (const needed of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libcurl4', 'libbrotli1', 'libicu72', 'xdg-utils'])
    assert.ok(depends.some((name) => name === needed || name.startsWith(`${needed}|`)), `depends on ${needed}: ${depends}`);

  const contents = run('dpkg-deb', ['-c', join(out, deb)]).split('\n').filter(Boolean).map((line) => line.split(/\s+/).at(-1).replace(/^\.\//, ''));
  const regular = contents.filter((path) => !path.endsWith('/'));
  assert.deepEqual(regular.sort(), Object.values(files).sort(), 'exactly the installed files, nothing outside /usr');

  const root = mkdtempSync(join(tmpdir(), 'tvr-extracted-'));
  run('dpkg', ['-x', join(out, deb), root]);
  assert.match(run('file', ['-b', join(root, files.executable)]), /, stripped/);
  // A closed port as the backend: the start must not reach out to the real service.
  const shell = launchShell(join(root, files.executable), { target: 'http://127.0.0.1:9', dataHome: join(root, 'home') });
  const windowId = await findWindow(shell);
  assert.equal(await quitShell(windowId, shell), 0);
  assert.equal(shell.out.stderr.split('\n')[0], 'desktop proxy target: http://127.0.0.1:9');
});
