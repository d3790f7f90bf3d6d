// The router of the running app, for the operations that screens import directly.
let router = null;

export function bindRouter(instance) {
  router = instance;
}

export function activeRouter() {
  if (!router) throw new Error('the page runtime has not been started');
  return router;
}
