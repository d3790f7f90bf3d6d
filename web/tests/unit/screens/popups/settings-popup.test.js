import { mount } from '@vue/test-utils';
import { describe, expect, it } from 'vitest';
import './jsdom_dialog.js';
import SettingsPopup from '@/screens/popups/settings-popup.vue';

const base = { fontModel: 2, lightModel: false, readingMode: true, autoNext: true, nodeExplain: true };

function mountSettings(props = {}) {
  return mount(SettingsPopup, { props: { open: true, ...base, ...props }, attachTo: document.body });
}

const switchNames = (wrapper) => wrapper.findAll('[data-setting]').map((input) => input.attributes('data-setting'));
const currentFont = (wrapper) => wrapper.find('.settings-popup__font.current').text();

describe('settings popup', () => {
  it.each([
    ['the minimum', {}, ['light_model', 'auto_next'], false],
    ['reading toggle allowed', { showReadingToggle: true }, ['light_model', 'is_reading_mode', 'auto_next'], false],
    ['summaries offered', { showNodeExplain: true }, ['light_model', 'node_explain', 'auto_next'], false],
    ['explanation review', { showAutoNext: false }, ['light_model'], false],
    ['redo offered', { showRedo: true }, ['light_model', 'auto_next'], true],
  ])('%s: shows exactly its switches and buttons', (_, props, names, redo) => {
    const wrapper = mountSettings(props);
    expect(switchNames(wrapper)).toEqual(names);
    expect(wrapper.text().includes('重做本题')).toBe(redo);
    expect(wrapper.text()).toContain('切换章节');
    wrapper.unmount();
  });

  it('shows a change at once and emits it with the setting name; the same value again is no change', async () => {
    const wrapper = mountSettings({ showReadingToggle: true });
    expect(currentFont(wrapper)).toBe('大');
    await wrapper.findAll('.settings-popup__font')[2].trigger('click');
    await wrapper.findAll('.settings-popup__font')[2].trigger('click');
    expect(currentFont(wrapper)).toBe('超大');

    await wrapper.find('[data-setting="light_model"]').setValue(true);
    await wrapper.find('[data-setting="is_reading_mode"]').setValue(false);
    await wrapper.find('[data-setting="auto_next"]').setValue(false);
    expect(wrapper.emitted('change')).toEqual([
      ['font_model', 3],
      ['light_model', true],
      ['is_reading_mode', false],
      ['auto_next', false],
    ]);
    wrapper.unmount();
  });

  it('copies the screen values again at every opening', async () => {
    const wrapper = mountSettings();
    await wrapper.findAll('.settings-popup__font')[0].trigger('click');
    await wrapper.setProps({ open: false });
    await wrapper.setProps({ open: true, fontModel: 3, lightModel: true });
    expect(currentFont(wrapper)).toBe('超大');
    expect(wrapper.find('[data-setting="light_model"]').element.checked).toBe(true);
    wrapper.unmount();
  });

  it.each([
    ['切换章节', 'switch-chapter'],
    ['重做本题', 'redo'],
  ])('"%s" closes the popup and emits %s', async (label, event) => {
    const wrapper = mountSettings({ showRedo: true });
    const button = wrapper.findAll('.settings-popup__action').find((b) => b.text() === label);
    await button.trigger('click');
    expect(Object.keys(wrapper.emitted())).toEqual(expect.arrayContaining(['close', event]));
    expect(wrapper.emitted(event)).toHaveLength(1);
    wrapper.unmount();
  });
});
