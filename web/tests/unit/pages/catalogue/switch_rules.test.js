import { describe, expect, it } from 'vitest';
import {
  currentExamFrom, needsSecondEndpoint, switchDestination, switchParams,
} from '@/pages/category/switch_rules';

describe('exam switch rules', () => {
  it('sends back_url only when the screen got one', () => {
    expect(switchParams({ examinationId: 5, src: 'home' })).toEqual({ examination_id: 5, is_back_data: 0, src: 'home' });
    expect(switchParams({ examinationId: 5, backUrl: '' })).toEqual({ examination_id: 5, is_back_data: 0, src: '', back_url: '' });
  });

  it.each([
    ['404 with an object body', { statusCode: 404, data: { error_code: 404 } }, true],
    ['a failure message naming 404', { statusCode: 200, data: { error_code: 1, error_reason: 'HTTP 404 Not Found' } }, true],
    ['404 with a text body', { statusCode: 404, data: '<html>404</html>' }, false],
    ['a plain refusal', { statusCode: 200, data: { error_code: 1, error_reason: '无权限' } }, false],
    ['success', { statusCode: 200, data: { error_code: 0 } }, false],
  ])('asks the second endpoint after %s: %s', (_label, res, expected) => {
    expect(needsSecondEndpoint(res)).toBe(expected);
  });

  it.each([
    ['the reply\'s fields', { current_examination_id: '203', current_examination_name: ' 造价 ', examination_name: 'x' }, { id: 203, name: '造价' }],
    ['examination_name when there is no current name', { examination_name: '护士' }, { id: 7, name: '护士' }],
    ['the clicked exam without fields', {}, { id: 7, name: '点击的' }],
    ['nothing for an id that is not above 0 and a blank name', { current_examination_id: 0, current_examination_name: '  ' }, { id: null, name: '点击的' }],
  ])('keeps %s', (_label, reply, expected) => {
    expect(currentExamFrom(reply, 7, '点击的')).toEqual(expected);
  });

  it('keeps nothing for a blank clicked name and no id', () => {
    expect(currentExamFrom({}, undefined, '  ')).toEqual({ id: null, name: null });
  });

  it.each([
    [{}, { link: 'app://home' }],
    [{ error_url: '   ' }, { link: 'app://home' }],
    [{ error_url: 'app://home/exam_menu' }, { link: 'app://home/exam_menu' }],
    [{ error_url: '/pages/category/index?need_auth=1' }, { login: '/pages/category/index' }],
  ])('leads a reply %j to %j', (reply, expected) => {
    expect(switchDestination(reply)).toEqual(expected);
  });
});
