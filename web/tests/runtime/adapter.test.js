import { mount } from '@vue/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { h, nextTick } from 'vue';
import { defineComponent, definePage } from '@/runtime/adapter.js';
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

describe('components', () => {
  const lifetimes = { created: vi.fn(), attached: vi.fn(), detached: vi.fn() };
  const Child = {
    ...defineComponent({
      properties: { list: { type: Array, value: [1] }, show: Boolean, label: String, count: { type: Number, value: 3 } },
      data: { own: 'o' },
      lifetimes,
      fire() {
        this.triggerEvent('change', { value: this.data.count });
      },
    }),
    render() {
      return h('div', { class: 'child' }, [h('input', { class: 'inner' }), `${this.label}|${this.show}|${this.list.length}|${this.extra}`]);
    },
  };

  function mountChild(props = {}) {
    const onChange = vi.fn();
    const wrapper = mount({ render: () => h(Child, { class: 'outer', 'data-id': '9', extra: 'x', onChange, ...props }) });
    return { wrapper, onChange, child: wrapper.findComponent(Child) };
  }

  it('apply property defaults, read properties through this.data and copy other attributes', () => {
    const { wrapper, child } = mountChild();
    expect(wrapper.find('.child').text()).toBe('|false|1|x');
    expect(child.vm.data.count).toBe(3);
    expect(child.vm.data.own).toBe('o');
    expect(wrapper.find('.child').classes()).toContain('outer');
    expect(wrapper.find('.child').attributes('data-id')).toBe('9');
  });

  it('triggerEvent reaches the parent once with the detail; native events of the same name do not', async () => {
    const { wrapper, child, onChange } = mountChild();
    await wrapper.find('.inner').trigger('change');
    expect(onChange).not.toHaveBeenCalled();
    child.vm.fire();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.calls[0][0]).toMatchObject({ type: 'change', detail: { value: 3 }, currentTarget: { dataset: { id: '9' } } });
  });

  it('run created, attached and detached', () => {
    const { wrapper } = mountChild();
    expect(lifetimes.created).toHaveBeenCalled();
    expect(lifetimes.attached).toHaveBeenCalled();
    wrapper.unmount();
    expect(lifetimes.detached).toHaveBeenCalled();
  });
});
