import { describe, expect, it } from 'vitest';
import { pageStyle } from '@/runtime/page_style.js';

const GLOBAL = { navigationBarBackgroundColor: '#000000', title: 'Tavrin', titleColor: '#ffffff', backgroundTextStyle: 'light' };

describe('a page style lays the route over the global style field by field', () => {
  it.each([
    ['no settings: the global bar and title', {}, { navigationStyle: 'default', title: 'Tavrin', barBackground: '#000000', barFront: '#ffffff' }],
    ['an empty title stays empty', { title: '' }, { title: '' }],
    ['own colours, global title', { navigationBarBackgroundColor: '#ffffff', titleColor: '#000000' }, { title: 'Tavrin', barBackground: '#ffffff', barFront: '#000000' }],
    ['text style names', { navigationBarTextStyle: 'black' }, { barFront: '#000000' }],
    ['custom bar', { navigationStyle: 'custom', noBackButton: true }, { navigationStyle: 'custom', noBackButton: true }],
    ['scroll settings', { enablePullDownRefresh: true, disableScroll: true, backgroundColor: '#f8f8f8' }, { enablePullDownRefresh: true, disableScroll: true, pageBackground: '#f8f8f8', pullTextStyle: 'light' }],
  ])('%s', (_, route, expected) => {
    expect(pageStyle(route, GLOBAL)).toMatchObject(expected);
  });

  it('falls back to a black bar with white text and no refresh when there is no global style', () => {
    expect(pageStyle({})).toMatchObject({ title: '', barBackground: '#000000', barFront: '#ffffff', enablePullDownRefresh: false, noBackButton: false });
  });
});
