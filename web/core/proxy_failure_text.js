// What the client says when its shell could not start the local proxy (kept free of imports
// so that tests outside the build can read it).
export const PROXY_FAILURE_TITLE = '本地服务无法启动';

export function proxyFailureText(port) {
  return [
    `Tavrin 需要在本机端口 ${port} 上运行本地服务，但该端口已被占用，通常是因为另一个 Tavrin 正在运行。`,
    '请关闭另一个 Tavrin（或占用该端口的程序），然后重新启动本应用。',
  ];
}
