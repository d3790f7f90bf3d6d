// A gate between the proxy and the substitute backend, so a test can take the backend away
// and give it back with its state: open (passes every connection through), stopped (nothing
// listens on its port, as with the backend down) or hanging (accepts every connection and
// never replies). A change of state ends the connections under way, so none of the proxy's
// kept-alive connections goes on as before.
import net from 'node:net';

const listen = (server, port) => new Promise((resolve, reject) => {
  server.once('error', reject);
  server.listen(port, '127.0.0.1', () => {
    server.off('error', reject);
    resolve();
  });
});

export async function openGate(backendUrl) {
  const backend = new URL(backendUrl);
  const sockets = new Set();
  let state = 'open';
  const keep = (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => socket.destroy());
  };
  const server = net.createServer((client) => {
    keep(client);
    if (state === 'hanging') {
      client.resume();
      return;
    }
    const upstream = net.connect(Number(backend.port), backend.hostname);
    keep(upstream);
    upstream.on('close', () => client.destroy());
    client.on('close', () => upstream.destroy());
    client.pipe(upstream).pipe(client);
  });
  await listen(server, 0);
  const { port } = server.address();

  const endConnections = () => { for (const socket of sockets) socket.destroy(); };
  async function become(next) {
    state = next;
    endConnections();
    if (next === 'stopped' && server.listening) await new Promise((resolve) => { server.close(resolve); });
    if (next !== 'stopped' && !server.listening) await listen(server, port);
  }

  return {
    url: `http://127.0.0.1:${port}`,
    open: () => become('open'),
    stop: () => become('stopped'),
    hang: () => become('hanging'),
    close: () => become('stopped'),
  };
}
