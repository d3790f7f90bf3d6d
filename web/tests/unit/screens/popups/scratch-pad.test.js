import { mount } from '@vue/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import './jsdom_dialog.js';
import ScratchPad from '@/screens/popups/scratch-pad.vue';
import { clampPoint, createStrokes } from '@/engine/strokes.js';

describe('stroke history', () => {
  it('undoes, redoes, forgets the redo list on a new stroke and clears both', () => {
    const pad = createStrokes();
    pad.begin({ x: 1, y: 1 });
    pad.extend({ x: 2, y: 2 });
    pad.begin({ x: 5, y: 5 });
    pad.undo();
    expect(pad.strokes).toEqual([[{ x: 1, y: 1 }, { x: 2, y: 2 }]]);
    pad.redo();
    expect(pad.strokes).toHaveLength(2);
    pad.undo();
    pad.begin({ x: 9, y: 9 });
    expect(pad.canRedo).toBe(false);
    pad.redo();
    expect(pad.strokes.map((s) => s[0].x)).toEqual([1, 9]);
    pad.clear();
    expect([pad.canUndo, pad.canRedo]).toEqual([false, false]);
    pad.undo();
    pad.redo();
    expect(pad.strokes).toEqual([]);
  });

  it.each([
    [[-5, 10], { x: 0, y: 10 }],
    [[50, 900], { x: 50, y: 600 }],
    [[900, -1], { x: 800, y: 0 }],
  ])('clamps %j to the canvas', (point, expected) => {
    expect(clampPoint(...point, 800, 600)).toEqual(expected);
  });
});

// A 2D context that records what is drawn: dots (arc) and polylines (moveTo + lineTo).
function recordingContext() {
  const log = [];
  return {
    log,
    setTransform: (...args) => log.push(['setTransform', ...args]),
    clearRect: () => log.push(['clear']),
    beginPath() {},
    arc: (x, y, r) => log.push(['dot', x, y, r]),
    moveTo: (x, y) => log.push(['moveTo', x, y]),
    lineTo: (x, y) => log.push(['lineTo', x, y]),
    fill() {},
    stroke() {},
  };
}

describe('scratch pad', () => {
  let context;
  beforeEach(() => {
    context = recordingContext();
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(context);
    vi.stubGlobal('devicePixelRatio', 2);
    vi.stubGlobal('innerWidth', 400);
    vi.stubGlobal('innerHeight', 300);
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  const pointer = (type, x, y) => new PointerEvent(type, { clientX: x, clientY: y, pointerId: 1, bubbles: true });
  const tool = (wrapper, label) => wrapper.findAll('.scratch-pad__tool').find((b) => b.text() === label);

  async function openPad() {
    const wrapper = mount(ScratchPad, { props: { open: true }, attachTo: document.body });
    await wrapper.vm.$nextTick();
    return wrapper;
  }

  it('sizes the canvas by the device pixel ratio and draws in window pixels', async () => {
    const wrapper = await openPad();
    const canvas = wrapper.find('canvas').element;
    expect([canvas.width, canvas.height, canvas.style.width]).toEqual([800, 600, '400px']);
    expect(context.log).toContainEqual(['setTransform', 2, 0, 0, 2, 0, 0]);
    wrapper.unmount();
  });

  it('draws a dot for a tap and a line for a drag, clamped; undo and redo redraw the rest', async () => {
    const wrapper = await openPad();
    const canvas = wrapper.find('canvas').element;
    canvas.dispatchEvent(pointer('pointerdown', 10, 10));
    canvas.dispatchEvent(pointer('pointerup', 10, 10));
    canvas.dispatchEvent(pointer('pointerdown', 50, 50));
    canvas.dispatchEvent(pointer('pointermove', 500, 60));
    canvas.dispatchEvent(pointer('pointerup', 500, 60));
    expect(context.log).toContainEqual(['dot', 10, 10, 1.5]);
    expect(context.log).toContainEqual(['lineTo', 400, 60]);
    await wrapper.vm.$nextTick();

    context.log.length = 0;
    await tool(wrapper, '撤销').trigger('click');
    expect(context.log).toEqual([['clear'], ['dot', 10, 10, 1.5]]);

    context.log.length = 0;
    await tool(wrapper, '恢复').trigger('click');
    expect(context.log.filter(([op]) => op === 'lineTo')).toEqual([['lineTo', 400, 60]]);
    expect(tool(wrapper, '恢复').attributes('disabled')).toBeDefined();

    await tool(wrapper, '清空').trigger('click');
    expect(tool(wrapper, '撤销').attributes('disabled')).toBeDefined();
    wrapper.unmount();
  });

  it('starts empty at every opening and closes from "关闭"', async () => {
    const wrapper = await openPad();
    wrapper.find('canvas').element.dispatchEvent(pointer('pointerdown', 10, 10));
    await wrapper.vm.$nextTick();
    expect(tool(wrapper, '撤销').attributes('disabled')).toBeUndefined();
    await wrapper.setProps({ open: false });
    await wrapper.setProps({ open: true });
    await wrapper.vm.$nextTick();
    expect(tool(wrapper, '撤销').attributes('disabled')).toBeDefined();
    await tool(wrapper, '关闭').trigger('click');
    expect(wrapper.emitted('close')).toHaveLength(1);
    wrapper.unmount();
  });
});
