import { describe, expect, it } from 'vitest';
import { attemptLabel, detailView, rulesLines } from '@/pages/simulated_exam_detail/detail';

describe('paper detail', () => {
  it.each([
    ['a year paper lists the daily limit', { year: '2023', examination_config_id: '501' }, 3, '2.每天每个科目只能进行3次考试'],
    ['a paper without year may be repeated', { examination_config_id: '502' }, 3, '2.可以多次重复考试，每次考试只有一次交卷机会'],
    ['an empty year counts as none', { year: '' }, 3, '2.可以多次重复考试，每次考试只有一次交卷机会'],
  ])('%s', (_label, options, dayNumber, second) => {
    expect(rulesLines(options, dayNumber)).toEqual(['1.提交试卷后，显示分数及答案解析', second, '3.考试中途退出会保留做题记录']);
  });

  it.each([
    [{ status: 2, score: 0 }, '继续考试 >'],
    [{ status: '2', score: 0 }, '继续考试 >'],
    [{ status: 1, score: 86 }, '86分 >'],
    [{ status: 3, score: 0 }, '0分 >'],
  ])('labels attempt %j as %s', (attempt, label) => {
    expect(attemptLabel(attempt)).toBe(label);
  });

  it('writes the head lines with and without a pass mark, and lays out types and attempts', () => {
    const view = detailView({
      examination_name: '2023年药学专业知识（一）', subject_name: '药学专业知识（一）', total_scores: 120, pass_scores: 72, total_duration: 150,
      question_types: [{ style_name: '最佳选择题', num: 40 }],
      examination_papers: [{ examination_date: '2026-12-14 20:05', status: 2, url: 'app://questions/list?exam_mode=3' }],
      url: 'app://questions/list?exam_mode=3', bnt_text: '继续考试',
    }, {});
    expect(view.subjectLine).toBe('考试科目：药学专业知识（一）');
    expect(view.marksLine).toBe('总分：120分 / 及格线：72分 时间：150分钟');
    expect(view.types).toEqual([{ name: '最佳选择题', num: 40 }]);
    expect(view.attempts).toEqual([{ date: '2026-12-14 20:05', label: '继续考试 >', url: 'app://questions/list?exam_mode=3' }]);
    expect([view.resumeUrl, view.buttonText]).toEqual(['app://questions/list?exam_mode=3', '继续考试']);
    expect(detailView({ total_scores: 100, total_duration: 120 }, {}).marksLine).toBe('总分：100分 时间：120分钟');
    expect(detailView({}, {}).attempts).toEqual([]);
  });
});
