import { mount } from '@vue/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { h, nextTick } from 'vue';
import { definePage } from '@/runtime/adapter.js';
import { assignPath } from '@/runtime/data_path.js';
import { PAGE_ENTRY_KEY } from '@/runtime/page_context.js';

describe('setData path keys', () => {
  it.each([
    ['a.b[1]', {}, { a: { b: [undefined, 'v'] } }],
    ['list[2].done', { list: [{}, {}, { done: false, id: 3 }] }, { list: [{}, {}, { done: 'v', id: 3 }] }],
    ['x.y.z', { x: 1 }, { x: { y: { z: 'v' } } }],
    ['m[0][1]', {}, { m: [[undefined, 'v']] }],
    ['plain', { plain: 1, other: 2 }, { plain: 'v', other: 2 }],
    ['k.0', {}, { k: ['v'] }],
    ['a.0.b', {}, { a: [{ b: 'v' }] }],
    ['a.0x.b', {}, { a: { '0x': { b: 'v' } } }],
  ])('%s', (key, start, expected) => {
    assignPath(start, key, 'v');
    expect(start).toEqual(expected);
  });

  it('creates a list for a bracketed index even where a text stood', () => {
    const data = { a: 'text' };
    assignPath(data, 'a[0]', 1);
    expect(Array.isArray(data.a)).toBe(true);
  });
});

const pageDefinition = {
  data: { list: [{ name: 'a', done: false }], title: 't' },
  onLoad: vi.fn(),
  onShow: vi.fn(),
  onReady: vi.fn(),
  onUnload: vi.fn(),
  rename(name) {
    this.setData({ 'list[0].name': name });
  },
};

const PageTemplate = {
  ...definePage(pageDefinition, { tools: { twice: (n) => n * 2 } }),
  render() {
    return h('div', [
      h('p', { class: 'name' }, this.list[0].name),
      h('p', { class: 'tool' }, this.tools.twice(21)),
      h('p', { class: 'late' }, this.late ? this.late.b[1] : 'none'),
    ]);
  },
};

function mountPage(entry = { options: { id: '7', q: 'a b' }, visible: true, $vm: null }) {
  return { entry, wrapper: mount(PageTemplate, { global: { provide: { [PAGE_ENTRY_KEY]: entry } } }) };
}

describe('pages', () => {
  it('run onLoad with the query, onShow and onReady, register with their entry and unload', async () => {
    const { entry, wrapper } = mountPage();
    expect(pageDefinition.onLoad).toHaveBeenCalledWith({ id: '7', q: 'a b' });
    expect(pageDefinition.onShow).toHaveBeenCalled();
    expect(pageDefinition.onReady).toHaveBeenCalled();
    expect(entry.$vm).toBe(wrapper.vm);
    wrapper.unmount();
    expect(pageDefinition.onUnload).toHaveBeenCalled();
    expect(entry.$vm).toBe(null);
  });

  it('setData re-renders, also for fields that did not exist, then calls back', async () => {
    const { wrapper } = mountPage();
    const vm = wrapper.vm;
    let seen;
    await vm.setData({ 'late.b[1]': 'deep', title: 'new' }, function after() {
      seen = [wrapper.find('.late').text(), this.data.title];
    });
    expect(seen).toEqual(['deep', 'new']);
    vm.rename('renamed');
    await nextTick();
    expect(wrapper.find('.name').text()).toBe('renamed');
    expect(wrapper.find('.tool').text()).toBe('42');
  });

  it('give each instance its own copy of data', () => {
    const first = mountPage().wrapper.vm;
    const second = mountPage().wrapper.vm;
    first.data.list[0].name = 'changed';
    expect(second.data.list[0].name).toBe('a');
    expect(pageDefinition.data.list[0].name).toBe('a');
  });
});
