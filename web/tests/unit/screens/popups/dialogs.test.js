import { mount } from '@vue/test-utils';
import { describe, expect, it } from 'vitest';
import './jsdom_dialog.js';
import AlertDialog from '@/screens/popups/alert-dialog.vue';
import ClearCardDialog from '@/screens/popups/clear-card-dialog.vue';
import QrcodePopup from '@/screens/popups/qrcode-popup.vue';
import SharePopup from '@/screens/popups/share-popup.vue';

const mountOpen = (component, props = {}) =>
  mount(component, { props: { open: true, ...props }, attachTo: document.body, global: { stubs: { 'tvr-button': { template: '<button><slot /></button>' } } } });

const buttons = (wrapper) => wrapper.findAll('button').map((b) => b.text());
const emittedNames = (wrapper) => Object.keys(wrapper.emitted()).filter((name) => !['click', 'pointerdown'].includes(name));

async function tapBackdrop(wrapper) {
  await wrapper.find('dialog').trigger('pointerdown');
  await wrapper.find('dialog').trigger('click');
}

describe('alert dialog', () => {
  it('alert mode: title, message and one "知道了" that confirms and closes', async () => {
    const wrapper = mountOpen(AlertDialog, { title: '题型说明', message: '单选题：\n只有一个正确答案' });
    expect(wrapper.find('.alert-dialog__title').text()).toBe('题型说明');
    expect(wrapper.find('.alert-dialog__message').text()).toBe('单选题：\n只有一个正确答案');
    expect(buttons(wrapper)).toEqual(['知道了']);
    await wrapper.find('.alert-dialog__confirm').trigger('click');
    expect(emittedNames(wrapper)).toEqual(['confirm', 'close']);
    wrapper.unmount();
  });

  it('prompt mode: limits the text, emits it trimmed, and starts empty at the next opening', async () => {
    const wrapper = mountOpen(AlertDialog, { mode: 'prompt', confirmText: '提交' });
    const input = wrapper.find('textarea');
    expect(input.attributes('maxlength')).toBe('800');
    expect(buttons(wrapper)).toEqual(['取消', '提交']);
    await input.setValue('  写得清楚  ');
    await wrapper.find('.alert-dialog__confirm').trigger('click');
    expect(wrapper.emitted('confirm')).toEqual([['写得清楚']]);
    await wrapper.setProps({ open: false });
    await wrapper.setProps({ open: true });
    expect(wrapper.find('textarea').element.value).toBe('');
    wrapper.unmount();
  });

  it('a backdrop tap or Escape cancels', async () => {
    const wrapper = mountOpen(AlertDialog, { mode: 'confirm' });
    await tapBackdrop(wrapper);
    wrapper.find('dialog').element.dispatchEvent(new Event('cancel', { cancelable: true }));
    expect(wrapper.emitted('cancel')).toHaveLength(2);
    expect(wrapper.emitted('close')).toHaveLength(2);
    wrapper.unmount();
  });
});

describe('clear card dialog', () => {
  it.each([
    ['确认', 'confirm'],
    ['取消', 'cancel'],
  ])('"%s" emits action %s and close', async (label, action) => {
    const wrapper = mountOpen(ClearCardDialog);
    expect(wrapper.text()).toContain('确定要清除本章做题记录吗？清除后无法恢复了，请谨慎操作');
    await wrapper.findAll('button').find((b) => b.text() === label).trigger('click');
    expect(wrapper.emitted('action')).toEqual([[action]]);
    expect(wrapper.emitted('close')).toHaveLength(1);
    wrapper.unmount();
  });

  it('shows the message it is given', () => {
    const wrapper = mountOpen(ClearCardDialog, { message: '清除错题记录？' });
    expect(wrapper.find('.alert-dialog__message').text()).toBe('清除错题记录？');
    wrapper.unmount();
  });
});

describe('promotion popups', () => {
  it('QR popup: sanitised text, the code and its caption; × and the backdrop close it', async () => {
    const wrapper = mountOpen(QrcodePopup, { contentText: '<b>关注</b><img src=x onerror="alert(1)">', qrCodeImage: '/qr.png' });
    expect(wrapper.find('.qrcode-popup__text').html()).not.toContain('onerror');
    expect(wrapper.find('.qrcode-popup__code').attributes('src')).toBe('/qr.png');
    expect(wrapper.text()).toContain('长按识别二维码 添加关注');
    await wrapper.find('.qrcode-popup__close').trigger('click');
    await tapBackdrop(wrapper);
    expect(wrapper.emitted('close')).toHaveLength(2);
    wrapper.unmount();
  });

  it.each([
    [37.9, '', '37%', false],
    [140, '已有3人分享', '100%', true],
  ])('share popup at %s with tip "%s" reads %s', async (progress, tip, text, avatars) => {
    const wrapper = mountOpen(SharePopup, { progress, tip, contentText: '分享给好友' });
    expect(wrapper.find('.share-popup__percent').text()).toBe(text);
    expect(wrapper.find('.share-popup__fill').element.style.width).toBe(text);
    expect(wrapper.find('.share-popup__avatars').exists()).toBe(avatars);
    await wrapper.find('.share-popup__later').trigger('click');
    expect(wrapper.emitted('close')).toHaveLength(1);
    wrapper.unmount();
  });
});
