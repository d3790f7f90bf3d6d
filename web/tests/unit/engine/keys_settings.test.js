// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { practiceKeyAction } from '../../../engine/keymap.js';
import { readPracticeSettings, savePracticeSetting } from '../../../engine/settings.js';

vi.mock('@/runtime', () => import('../core/fake_runtime.js'));

const key = (k, extra = {}) => ({ key: k, target: document.body, ...extra });
const choosable = { letters: ['A', 'B', 'C', 'D'], matchingSubItem: -1 };

describe('practice keys', () => {
  it.each([
    ['a', choosable, { type: 'option', letter: 'A' }],
    ['D', choosable, { type: 'option', letter: 'D' }],
    ['3', choosable, { type: 'option', letter: 'C' }],
    ['2', { letters: ['A', 'B'], matchingSubItem: 1 }, { type: 'option', letter: 'B', testIndex: 1 }],
    ['8', choosable, null],
    ['e', choosable, null],
    ['c', choosable, { type: 'option', letter: 'C' }],
    ['c', { letters: [] }, { type: 'card' }],
    ['C', { ...choosable, shift: true }, { type: 'card' }],
    ['f', { letters: ['A', 'B'] }, { type: 'collect' }],
    ['Enter', choosable, { type: 'confirm' }],
    ['ArrowLeft', choosable, { type: 'prev' }],
    ['ArrowRight', choosable, { type: 'next' }],
    ['?', choosable, { type: 'help' }],
    ['Escape', choosable, null],
    ['Escape', { popupOpen: true }, { type: 'close' }],
    ['ArrowRight', { ...choosable, popupOpen: true }, null],
    ['x', choosable, null],
  ])('%s with %j → %j', (k, context, action) => {
    expect(practiceKeyAction(key(k, { shiftKey: Boolean(context.shift) }), context)).toEqual(action);
  });

  it('leaves keys to text boxes, shortcuts with modifiers, and buttons and controls that take Enter', () => {
    const textarea = document.createElement('textarea');
    const input = document.createElement('input');
    const checkbox = Object.assign(document.createElement('input'), { type: 'checkbox' });
    const button = document.createElement('button');
    expect(practiceKeyAction(key('a', { target: textarea }), choosable)).toBeNull();
    expect(practiceKeyAction(key('ArrowLeft', { target: input }), choosable)).toBeNull();
    expect(practiceKeyAction(key('a', { target: checkbox }), choosable)).toEqual({ type: 'option', letter: 'A' });
    expect(practiceKeyAction(key('c', { ctrlKey: true }), choosable)).toBeNull();
    expect(practiceKeyAction(key('Enter', { target: button }), choosable)).toBeNull();
    expect(practiceKeyAction(key('Enter', { defaultPrevented: true }), choosable)).toBeNull();
    expect(practiceKeyAction(key('a', { repeat: true }), choosable)).toBeNull();
    expect(practiceKeyAction(key('ArrowRight', { repeat: true }), choosable)).toEqual({ type: 'next' });
  });
});

describe('practice settings', () => {
  beforeEach(() => localStorage.clear());

  it('reads the defaults, then what was saved', async () => {
    expect(readPracticeSettings()).toEqual({ font_model: 1, light_model: false, is_reading_mode: false, auto_next: true, node_explain: true });
    const postApiRequest = vi.fn(async () => ({ data: { error_code: 0 } }));
    await savePracticeSetting('font_model', 3, { postApiRequest });
    await savePracticeSetting('auto_next', false, { postApiRequest });
    await savePracticeSetting('light_model', true, { postApiRequest });
    expect(readPracticeSettings()).toEqual({ font_model: 3, light_model: true, is_reading_mode: false, auto_next: false, node_explain: true });
  });

  it.each([
    ['auto_next', true, 'auto_next', 0],
    ['auto_next', false, 'auto_next', 1],
    ['light_model', true, 'light_model', 1],
    ['is_reading_mode', false, 'reading_model', 0],
    ['node_explain', true, 'node_explain', 1],
    ['font_model', 2, 'font', 2],
  ])('%s set to %s reports %s = %s', async (name, value, event, reported) => {
    const postApiRequest = vi.fn(async () => ({ data: { error_code: 0 } }));
    await savePracticeSetting(name, value, { postApiRequest });
    expect(postApiRequest).toHaveBeenCalledWith('users/user_app_setting', { event, value: reported });
  });

  it('a failed report keeps the local change', async () => {
    const postApiRequest = vi.fn(async () => { throw new Error('offline'); });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await savePracticeSetting('node_explain', false, { postApiRequest });
    expect(readPracticeSettings().node_explain).toBe(false);
  });
});
