#!/usr/bin/env node
// Substitute backend for demos and end-to-end tests.
//   import { startBackend } from './devbackend/server.js'
//   node devbackend/server.js [--port N] [--host H] [--auto-confirm-ms N] [--encrypted a,b]
//                             [--qr-ttl-ms N] [--url-file PATH]
// The CLI prints its base URL as the one line on standard output (and into --url-file),
// and on standard error the confirm address of every QR code it hands out.
import { writeFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { startBackend } from './src/backend.js';

export { startBackend };
export { makeDno } from './src/device-number.js';
export { decipher } from './src/cipher.js';

async function main() {
  const { values } = parseArgs({
    options: {
      port: { type: 'string', default: '0' },
      host: { type: 'string', default: '127.0.0.1' },
      'auto-confirm-ms': { type: 'string' },
      encrypted: { type: 'string' },
      'qr-ttl-ms': { type: 'string' },
      'url-file': { type: 'string' },
    },
  });
  const number = (name) => {
    const value = Number(values[name]);
    if (!Number.isInteger(value) || value < 0) throw new Error(`--${name} takes a whole number`);
    return value;
  };
  const backend = await startBackend({
    port: number('port'),
    host: values.host,
    ...(values['auto-confirm-ms'] !== undefined && { autoConfirmMs: number('auto-confirm-ms') }),
    ...(values.encrypted !== undefined && { encrypted: values.encrypted.split(',').filter(Boolean) }),
    ...(values['qr-ttl-ms'] !== undefined && { qrTtlMs: number('qr-ttl-ms') }),
    onQrIssued: (address) => process.stderr.write(`devbackend: QR code issued; confirm the login by opening ${address}\n`),
  });
  if (values['url-file']) writeFileSync(values['url-file'], backend.url);
  process.stdout.write(`${backend.url}\n`);
  process.stderr.write(`devbackend: listening on ${backend.url}; confirm a QR login by opening ${backend.url}/__control/confirm?key=latest\n`);
  const stop = () => backend.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  main().catch((error) => {
    process.stderr.write(`devbackend: ${error.message}\n`);
    process.exit(1);
  });
}
