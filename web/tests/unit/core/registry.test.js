import { describe, it, expect } from 'vitest';
import { ROUTE_TABLE, buildRoutes, tabBar, globalStyle } from '../../../core/registry.js';

const loader = () => Promise.resolve({});

describe('route registry', () => {
  it('registers only routes whose screen file exists, in table order, with their loader', () => {
    const screens = { '/pages/notes/index.vue': loader, '/pages/start/index.vue': loader, '/pages/unlisted/index.vue': loader };
    const built = buildRoutes(ROUTE_TABLE, screens);
    expect(built.map((r) => r.path)).toEqual(['/pages/start/index', '/pages/notes/index']);
    expect(built[1]).not.toHaveProperty('title');
    expect(built[1]).toMatchObject({ navigationBarBackgroundColor: '#ffffff', titleColor: '#000000', enablePullDownRefresh: true, load: loader });
  });

  it('every route has its screen file, the start page first as the launch route', () => {
    const routes = buildRoutes(ROUTE_TABLE, import.meta.glob('/pages/**/index.vue'));
    expect(routes.map((r) => r.path)).toEqual(ROUTE_TABLE.map((r) => r.path));
    expect(routes[0].path).toBe('/pages/start/index');
    expect(routes.every((r) => typeof r.load === 'function')).toBe(true);
  });

  it('only the start, home and login routes draw their own header', () => {
    expect(ROUTE_TABLE.filter((r) => r.navigationStyle === 'custom').map((r) => r.path))
      .toEqual(['/pages/start/index', '/pages/home/index', '/pages/login/index']);
  });

  it('the tab routes exist, have no back button, and come in tab order', () => {
    const tabPaths = tabBar.list.map((item) => `/${item.pagePath}`);
    expect(tabPaths).toEqual(['/pages/home/index', '/pages/mine/index']);
    for (const path of tabPaths) expect(ROUTE_TABLE.find((r) => r.path === path).noBackButton).toBe(true);
  });

  it('a route without bar settings shows the global black bar titled Tavrin', () => {
    const nodeResult = ROUTE_TABLE.find((r) => r.path === '/pages/node_result/index');
    expect(nodeResult).toEqual({ path: '/pages/node_result/index', navigationStyle: 'default' });
    expect(globalStyle).toMatchObject({ navigationBarBackgroundColor: '#000000', title: 'Tavrin', titleColor: '#ffffff' });
  });
});
