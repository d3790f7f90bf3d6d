import { mount } from '@vue/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import './jsdom_dialog.js';
import VideoPopup from '@/screens/popups/video-popup.vue';

// jsdom cannot play media: play() and pause() report the events a browser would.
beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function play() {
    this.dispatchEvent(new Event('playing'));
    return Promise.resolve();
  });
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(function pause() {
    this.dispatchEvent(new Event('pause'));
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function openPlaying(duration = 125) {
  const wrapper = mount(VideoPopup, { props: { open: true, src: 'http://127.0.0.1/v.mp4' }, attachTo: document.body });
  const video = wrapper.find('video').element;
  Object.defineProperty(video, 'duration', { configurable: true, value: duration });
  video.dispatchEvent(new Event('durationchange'));
  video.dispatchEvent(new Event('canplay'));
  await wrapper.vm.$nextTick();
  return { wrapper, video };
}

const controlsShown = (wrapper) => wrapper.find('.video-popup__bottom').exists();

describe('video popup', () => {
  it('plays as soon as it can, shows the times and hides the controls 3 s after playback starts', async () => {
    const { wrapper, video } = await openPlaying();
    expect(video.play).toHaveBeenCalledTimes(1);
    video.currentTime = 61;
    video.dispatchEvent(new Event('timeupdate'));
    await wrapper.vm.$nextTick();
    expect(wrapper.find('.video-popup__time').text()).toBe('01:01 / 02:05');
    await vi.advanceTimersByTimeAsync(2900);
    expect(controlsShown(wrapper)).toBe(true);
    await vi.advanceTimersByTimeAsync(100);
    expect(controlsShown(wrapper)).toBe(false);

    await wrapper.find('video').trigger('click');
    expect(controlsShown(wrapper)).toBe(true);
    wrapper.unmount();
  });

  it('keeps the controls up while paused, and a used control restarts the 3 s', async () => {
    const { wrapper } = await openPlaying();
    await vi.advanceTimersByTimeAsync(2000);
    await wrapper.find('.video-popup__speed').trigger('click');
    await vi.advanceTimersByTimeAsync(2000);
    expect(controlsShown(wrapper)).toBe(true);
    await wrapper.find('.video-popup__centre').trigger('click');
    expect(wrapper.find('.video-popup__centre').attributes('aria-label')).toBe('播放');
    await vi.advanceTimersByTimeAsync(5000);
    expect(controlsShown(wrapper)).toBe(true);
    wrapper.unmount();
  });

  it('offers six speeds and applies the chosen one', async () => {
    const { wrapper, video } = await openPlaying();
    expect(wrapper.find('.video-popup__speed').text()).toBe('1x');
    await wrapper.find('.video-popup__speed').trigger('click');
    const choices = wrapper.findAll('.video-popup__speeds button');
    expect(choices.map((b) => b.text())).toEqual(['0.5x', '0.75x', '1x', '1.25x', '1.5x', '2x']);
    await choices[4].trigger('click');
    expect(video.playbackRate).toBe(1.5);
    expect(wrapper.find('.video-popup__speed').text()).toBe('1.5x');
    expect(wrapper.find('.video-popup__speeds').exists()).toBe(false);
    wrapper.unmount();
  });

  it('seeks by the slider, replays from the start after the end, and says when loading fails', async () => {
    const { wrapper, video } = await openPlaying(200);
    await wrapper.find('.video-popup__slider').setValue('25');
    expect(video.currentTime).toBe(50);

    video.dispatchEvent(new Event('ended'));
    await wrapper.vm.$nextTick();
    expect(wrapper.find('.video-popup__centre').attributes('aria-label')).toBe('重播');
    await wrapper.find('.video-popup__centre').trigger('click');
    expect(video.currentTime).toBe(0);
    expect(video.play).toHaveBeenCalledTimes(2);

    video.dispatchEvent(new Event('error'));
    await wrapper.vm.$nextTick();
    expect(wrapper.text()).toContain('视频加载失败');
    expect(wrapper.find('.video-popup__centre').exists()).toBe(false);
    wrapper.unmount();
  });

  it('stops the video on closing and starts over at speed 1 on the next opening', async () => {
    const { wrapper, video } = await openPlaying();
    await wrapper.find('.video-popup__speed').trigger('click');
    await wrapper.findAll('.video-popup__speeds button')[5].trigger('click');
    await wrapper.find('.video-popup__back').trigger('click');
    expect(wrapper.emitted('close')).toHaveLength(1);
    await wrapper.setProps({ open: false });
    expect(video.pause).toHaveBeenCalled();
    await wrapper.setProps({ open: true });
    expect(wrapper.find('.video-popup__speed').text()).toBe('1x');
    expect(wrapper.text()).toContain('加载中...');
    wrapper.unmount();
  });
});
