import { mount } from '@vue/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { nextTick, ref } from 'vue';
import { control } from '@/runtime/control.js';

// A row with a nested button, made a control by the directive; `value` is the directive's.
function mountRow(value, attributes = '') {
  const onRow = vi.fn();
  const onInner = vi.fn();
  const binding = ref(value);
  const wrapper = mount({
    directives: { control },
    setup: () => ({ binding, onRow, onInner }),
    template: `<div v-control="binding" class="row" ${attributes} @click="onRow"><button class="inner" @click.stop="onInner">x</button></div>`,
  }, { attachTo: document.body });
  const press = (target, key, extra = {}) => {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra });
    target.element.dispatchEvent(event);
    return event;
  };
  return { wrapper, row: wrapper.find('.row'), inner: wrapper.find('.inner'), onRow, onInner, binding, press };
}

describe('v-control', () => {
  it('gives a tap target a role and a Tab stop; Enter and Space start it and are claimed', () => {
    const { row, onRow, press, wrapper } = mountRow(undefined);
    expect(row.attributes('role')).toBe('button');
    expect(row.attributes('tabindex')).toBe('0');
    for (const key of ['Enter', ' ']) expect(press(row, key).defaultPrevented).toBe(true);
    expect(onRow).toHaveBeenCalledTimes(2);
    wrapper.unmount();
  });

  it('leaves other keys, held keys, shortcuts and keys from inside alone', () => {
    const { row, inner, onRow, press, wrapper } = mountRow('link');
    expect(row.attributes('role')).toBe('link');
    expect(press(row, 'a').defaultPrevented).toBe(false);
    press(row, 'Enter', { ctrlKey: true });
    expect(press(row, 'Enter', { repeat: true }).defaultPrevented).toBe(true);
    expect(press(inner, 'Enter').defaultPrevented).toBe(false);
    expect(onRow).not.toHaveBeenCalled();
    wrapper.unmount();
  });

  it('keeps a tabindex the component manages, and false makes the element plain again', async () => {
    const managed = mountRow('radio', 'tabindex="-1"');
    expect([managed.row.attributes('role'), managed.row.attributes('tabindex')]).toEqual(['radio', '-1']);
    managed.binding.value = false;
    await nextTick();
    expect([managed.row.attributes('role'), managed.row.attributes('tabindex')]).toEqual([undefined, '-1']);
    managed.wrapper.unmount();

    const { row, binding, onRow, press, wrapper } = mountRow(undefined);
    binding.value = false;
    await nextTick();
    expect(row.attributes('role')).toBeUndefined();
    expect(row.attributes('tabindex')).toBeUndefined();
    expect(press(row, 'Enter').defaultPrevented).toBe(false);
    expect(onRow).not.toHaveBeenCalled();
    binding.value = true;
    await nextTick();
    expect([row.attributes('role'), row.attributes('tabindex')]).toEqual(['button', '0']);
    wrapper.unmount();
  });
});
