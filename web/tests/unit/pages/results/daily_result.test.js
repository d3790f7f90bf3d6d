import { describe, expect, it } from 'vitest';
import { analysisAddress, comparisonOf, dailyTitle, rateRose } from '@/pages/node_result/daily_result';
import { drawRing, ringGeometry } from '@/pages/node_result/ring';

// A canvas whose 2D context records what is drawn.
function recordingCanvas() {
  const calls = [];
  const gradient = { stops: [], addColorStop(offset, colour) { this.stops.push([offset, colour]); } };
  const context = new Proxy({ calls, gradient }, {
    get(target, name) {
      if (name in target) return target[name];
      if (name === 'createLinearGradient') return (...args) => { calls.push(['createLinearGradient', ...args]); return gradient; };
      return (...args) => calls.push([name, ...args]);
    },
    set(target, name, value) { calls.push([`set ${String(name)}`, value]); return true; },
  });
  return { style: {}, width: 0, height: 0, context, getContext: () => context };
}

describe('daily-exercise result', () => {
  it('titles by the standard and colours the rate when it rose (always on a first exercise)', () => {
    expect([dailyTitle(true), dailyTitle(false)]).toEqual(['太棒了～', '真可惜～']);
    expect([rateRose(80, -1), rateRose(70, 50), rateRose(50, 70), rateRose(60, 60)]).toEqual([true, true, false, false]);
  });

  it.each([
    ['no comparison for a first exercise', 80, -1, null],
    ['a rise, current first', 70, 50, { form: 'rose', items: [{ label: '当前正确率', rate: 70 }, { label: '上次正确率', rate: 50 }] }],
    ['a fall, last first', 50, 70, { form: 'fell', items: [{ label: '上次正确率', rate: 70 }, { label: '当前正确率', rate: 50 }] }],
    ['equal rates', '60', 60, { form: 'equal', items: [{ label: '当前正确率', rate: 60 }, { label: '上次正确率', rate: 60 }] }],
    ['a previous rate of 0 still compares', 30, 0, { form: 'rose', items: [{ label: '当前正确率', rate: 30 }, { label: '上次正确率', rate: 0 }] }],
  ])('%s', (_label, current, last, comparison) => {
    expect(comparisonOf(current, last)).toEqual(comparison);
  });

  it.each([
    ['app://questions/daily_exercise_analysis?param_data=x&exam_mode=7', true,
      'https://api.tavrin.app/touch/questions/daily_exercise_analysis?param_data=x&exam_mode=7&code=tavro&sid=12s9&is_high_version=1'],
    ['app://questions/analysis', false, 'https://api.tavrin.app/touch/questions/analysis?code=tavro&sid=12s9&is_high_version=0'],
  ])('turns %s into the analysis page', (analysisUrl, highVersion, address) => {
    expect(analysisAddress({ domain: 'https://api.tavrin.app/', analysisUrl, code: 'tavro', sid: '12s9', highVersion })).toBe(address);
  });

  it.each([
    [0, 1, Math.PI / 2],
    [50, 1, Math.PI * 1.5],
    [100, 2, Math.PI * 2.5],
    [150, 1, Math.PI * 2.5],
    ['x', 1, Math.PI / 2],
  ])('a rate of %j at rpx %j ends the arc at %f', (rate, rpx, end) => {
    const ring = ringGeometry(rate, rpx);
    expect(ring.start).toBe(Math.PI / 2);
    expect(ring.end).toBeCloseTo(end);
    expect([ring.box, ring.centre, ring.radius, ring.lineWidth]).toEqual([110 * rpx, 55 * rpx, 49 * rpx, 10 * rpx]);
  });

  it('sizes the backing store by the pixel ratio and strokes a round-capped gradient arc clockwise', () => {
    const canvas = recordingCanvas();
    drawRing(canvas, 50, 2, 2);
    expect([canvas.style.width, canvas.width, canvas.height]).toEqual(['220px', 440, 440]);
    const { calls, gradient } = canvas.context;
    expect(calls).toContainEqual(['setTransform', 2, 0, 0, 2, 0, 0]);
    expect(calls).toContainEqual(['createLinearGradient', 200, 100, 100, 200]);
    expect(gradient.stops).toEqual([[0, '#FF894F'], [1, '#FFCF72']]);
    expect(calls).toContainEqual(['set lineCap', 'round']);
    expect(calls).toContainEqual(['set lineWidth', 20]);
    const arc = calls.find(([name]) => name === 'arc');
    expect(arc.slice(1, 4)).toEqual([110, 110, 98]);
    expect(arc[4]).toBe(Math.PI / 2);
    expect(arc[5]).toBeCloseTo(Math.PI * 1.5);
    expect(arc[6]).toBe(false);
  });

  it('draws nothing for a rate of 0 but still clears and sizes the canvas', () => {
    const canvas = recordingCanvas();
    drawRing(canvas, 0, 1, 1.5);
    expect(canvas.width).toBe(165);
    expect(canvas.context.calls.map(([name]) => name)).not.toContain('stroke');
  });
});
