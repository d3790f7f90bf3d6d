// Sample questions per exam. A set's question at position p is template (p − 1) modulo
// the pool, so the first seven positions of every set cover the seven question types in
// order: single choice, true/false, multiple choice, case group, matching group, blank,
// short answer. Later templates add pictures, audio, video and (exam 101, positions 11
// and 12 of the pool) two case questions sharing one stem.
// `media` names files under devbackend/media that the route turns into addresses.
import { svgData } from './images.js';

const option = (letter, content) => ({ option: letter, content });
const choices = (...contents) => contents.map((c, i) => option('ABCDEFGH'[i], c));

const figure = (width, height, body) => svgData(
  `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" font-family="sans-serif">${body}</svg>`,
);
const img = (src, alt) => `<img src="${src}" alt="${alt}">`;

// A benzene ring carrying a carboxyl and an acetoxy group, drawn as lines and labels.
const ASPIRIN_SKETCH = figure(220, 140, `<rect width="220" height="140" fill="#fff"/>
<polygon points="80,30 110,47 110,83 80,100 50,83 50,47" fill="none" stroke="#333" stroke-width="2"/>
<circle cx="80" cy="65" r="20" fill="none" stroke="#333" stroke-width="1.5"/>
<line x1="110" y1="47" x2="140" y2="30" stroke="#333" stroke-width="2"/><text x="142" y="30" font-size="14">COOH</text>
<line x1="110" y1="83" x2="140" y2="100" stroke="#333" stroke-width="2"/><text x="142" y="108" font-size="14">OCOCH₃</text>`);

// Bending-moment diagrams under a beam axis: parabola, triangle, rectangle, nothing.
const moment = (path) => figure(160, 70, `<rect width="160" height="70" fill="#fff"/>
<line x1="10" y1="15" x2="150" y2="15" stroke="#333" stroke-width="2"/>
<path d="${path}" fill="#cfe0ff" stroke="#2e6ff2" stroke-width="2"/>`);
const MOMENT_DIAGRAMS = [
  moment('M10 15 Q80 95 150 15 Z'),
  moment('M10 15 L80 60 L150 15 Z'),
  moment('M10 15 L10 45 L150 45 L150 15 Z'),
  moment('M10 15 L150 15'),
];

// Shared stem of a two-question case group.
const PREGNANCY_CASE = '<p>患者，女，32岁，妊娠12周，确诊为缺铁性贫血，同时伴有胃酸分泌不足。</p>';

const PHARMACY = [
  {
    style_type: 'ATEST', style_name: '最佳选择题',
    title: '<p>下列药物中，属于前药的是</p>',
    selected_items: choices('阿司匹林', '依那普利', '对乙酰氨基酚', '布洛芬', '卡托普利'),
    answer: 'B',
    explain: '<p>依那普利在体内水解为依那普利拉后才起效，属于前药。</p>',
    hit_detail: '<p>2023年真题第12题考查了同一考点。</p>',
    chapter_point_content: '前药的概念与常见前药', chapter_point_demand: 4,
  },
  {
    style_type: 'PDTEST', style_name: '判断题',
    title: '<p>片剂的崩解时限检查中，普通片应在15分钟内全部崩解。</p>',
    selected_items: choices('正确', '错误'),
    answer: 'A',
    explain: '<p>《中国药典》规定普通片的崩解时限为15分钟。</p>',
    chapter_point_content: '片剂的质量要求', chapter_point_demand: 3,
  },
  {
    style_type: 'XTEST', style_name: '多项选择题',
    title: '<p>影响药物吸收的生理因素有</p>',
    selected_items: choices('胃肠道pH', '胃排空速率', '血液循环', '药物晶型', '首过效应'),
    answer: 'ABCE',
    explain: '<p>药物晶型属于<span style="color:#e64340">剂型因素</span>，其余均为生理因素。</p>'
      + '<p><a href="https://www.tavrin.app/guide/absorption?from=explain#factors">药物吸收的影响因素详解</a></p>',
    update_content: '2026年10月更新：补充了首过效应的说明。',
    chapter_point_content: '药物吸收的影响因素', chapter_point_demand: 5,
  },
  {
    style_type: 'A3TEST', style_name: '综合分析题',
    front_title: '<p>患者，男，65岁，诊断为高血压合并2型糖尿病，尿微量白蛋白升高。</p>',
    title: '<p>该患者首选的降压药物是</p>',
    selected_items: choices('氢氯噻嗪', '氯沙坦', '美托洛尔', '硝苯地平', '哌唑嗪'),
    answer: 'B',
    explain: '<p>合并糖尿病肾病时首选ACEI或ARB类药物，可减少蛋白尿。</p>',
    chapter_point_content: '高血压合并症的用药选择', chapter_point_demand: 4,
  },
  {
    style_type: 'BTEST', style_name: '配伍选择题',
    title: '<p>请为下列描述选择对应的药物</p>',
    test_items: [{ title: '可引起干咳的降压药' }, { title: '可引起踝部水肿的降压药' }, { title: '可掩盖低血糖症状的降压药' }],
    selected_items: choices('卡托普利', '氨氯地平', '普萘洛尔', '呋塞米'),
    answer: 'A,B,C',
    explain: '<p>ACEI致干咳；二氢吡啶类钙通道阻滞剂致踝部水肿；β受体阻断剂可掩盖低血糖症状。</p>',
    chapter_point_content: '降压药的不良反应', chapter_point_demand: 5,
  },
  {
    style_type: 'TKTEST', style_name: '填空题',
    title: '<p>药物在体内吸收、分布、代谢和排泄的过程统称为药物的____。</p>',
    answer: '体内过程',
    explain: '<p>即ADME过程，又称药物的体内过程。</p>',
    chapter_point_content: '药动学基本概念', chapter_point_demand: 2,
  },
  {
    style_type: 'JDTEST', style_name: '简答题',
    title: '<p>简述处方审核的主要内容。</p>',
    answer: '<p>规范性审核与适宜性审核：处方前记、正文、后记是否完整；用药与诊断是否相符；剂量、用法、疗程是否正确；是否有重复用药、相互作用和配伍禁忌。</p>',
    explain: '<p>依据《处方管理办法》，药师应对处方进行规范性与适宜性审核。</p>',
    chapter_point_content: '处方审核', chapter_point_demand: 3,
  },
  {
    style_type: 'ATEST', style_name: '最佳选择题',
    title: `<p>下图所示结构的药物是</p><p>${img(ASPIRIN_SKETCH, '结构式')}</p>`,
    selected_items: choices('水杨酸', '阿司匹林', '贝诺酯', '双氯芬酸'),
    answer: 'B',
    explain: `<p>苯环上同时连有羧基和乙酰氧基，为阿司匹林。</p><p>${img(ASPIRIN_SKETCH, '结构式')}</p>`,
    chapter_point_content: '解热镇痛药的结构特征', chapter_point_demand: 3,
  },
  {
    style_type: 'ATEST', style_name: '最佳选择题',
    title: '<p>请听音频中药师的用药交代，判断其针对的剂型是</p>',
    selected_items: choices('舌下片', '肠溶片', '泡腾片', '缓释胶囊'),
    answer: 'C',
    explain: '<p>泡腾片应先溶于温水中，待气泡消失后再服用，严禁直接吞服。</p>',
    media: { question_audio_url: 'question.ogg' },
    chapter_point_content: '特殊剂型的用药指导', chapter_point_demand: 4,
  },
  {
    style_type: 'XTEST', style_name: '多项选择题',
    title: '<p>观看视频中的操作，指出其中不符合规范的步骤</p>',
    selected_items: choices('未核对患者姓名', '药品放在冷藏室外', '未交代用法用量', '使用了洁净的药匙'),
    answer: 'ABC',
    explain: '<p>调配与发药须“四查十对”，并向患者交代用法用量；使用洁净药匙符合规范。</p>',
    media: { question_video_url: 'question.webm' },
    chapter_point_content: '调剂操作规范', chapter_point_demand: 3,
  },
  {
    style_type: 'A3TEST', style_name: '综合分析题',
    front_title: PREGNANCY_CASE,
    title: '<p>为促进铁剂吸收，宜同服的有</p>',
    selected_items: choices('维生素C', '稀盐酸', '碳酸氢钠', '浓茶', '四环素'),
    answer: 'AB',
    explain: '<p>酸性环境利于Fe²⁺吸收；抗酸药、鞣酸和四环素均减少铁的吸收。</p>',
    explain_video: 'question.webm',
    chapter_point_content: '铁剂的合理使用', chapter_point_demand: 4,
  },
  {
    style_type: 'A3TEST', style_name: '综合分析题',
    front_title: PREGNANCY_CASE,
    title: '<p>该患者口服铁剂后出现黑便，应向其说明</p>',
    selected_items: choices('立即停药并就医', '属正常现象，无需停药', '改为静脉补铁', '加服止泻药'),
    answer: 'B',
    explain: '<p>铁剂与肠道内硫化氢结合生成硫化铁，可使粪便呈黑色，属正常现象。</p>',
    chapter_point_content: '铁剂的不良反应', chapter_point_demand: 3,
  },
];

const CONSTRUCTION = [
  {
    style_type: 'ATEST', style_name: '单选题',
    title: '<p>普通房屋和构筑物的设计使用年限为</p>',
    selected_items: choices('5年', '25年', '50年', '100年'),
    answer: 'C',
    explain: '<p>普通房屋和构筑物的设计使用年限为50年。</p>',
    chapter_point_content: '建筑结构的设计使用年限', chapter_point_demand: 4,
  },
  {
    style_type: 'PDTEST', style_name: '判断题',
    title: '<p>混凝土的立方体抗压强度标准试件边长为150mm。</p>',
    selected_items: choices('正确', '错误'),
    answer: 'A',
    explain: '<p>标准试件为边长150mm的立方体。</p>',
    chapter_point_content: '混凝土强度', chapter_point_demand: 3,
  },
  {
    style_type: 'XTEST', style_name: '多选题',
    title: '<p>下列属于施工进度控制组织措施的有</p>',
    selected_items: choices('建立进度控制的组织体系', '编制进度控制的工作流程', '选择合理的施工方案', '建立进度协调会议制度', '采用网络计划技术'),
    answer: 'ABD',
    explain: '<p>施工方案和网络计划技术属于技术措施。</p>',
    chapter_point_content: '进度控制措施', chapter_point_demand: 5,
  },
  {
    style_type: 'A3TEST', style_name: '案例分析题',
    front_title: '<p>某办公楼工程，地下2层，地上12层，框架剪力墙结构。施工中发生模板支架坍塌事故，造成2人重伤。</p>',
    title: '<p>该事故按造成的人员伤亡划分，属于</p>',
    selected_items: choices('特别重大事故', '重大事故', '较大事故', '一般事故'),
    answer: 'D',
    explain: '<p>10人以下重伤且无死亡的属于一般事故。</p>',
    chapter_point_content: '生产安全事故等级', chapter_point_demand: 4,
  },
  {
    style_type: 'BTEST', style_name: '配伍选择题',
    title: '<p>请为下列构件选择对应的受力特点</p>',
    test_items: [{ title: '简支梁' }, { title: '轴心受压柱' }],
    selected_items: choices('主要承受弯矩和剪力', '主要承受轴向压力', '主要承受扭矩'),
    answer: 'AB',
    explain: '<p>梁以受弯为主，轴心受压柱以受压为主。</p>',
    chapter_point_content: '结构构件的受力', chapter_point_demand: 3,
  },
  {
    style_type: 'TKTEST', style_name: '填空题',
    title: '<p>建筑物按主要结构所用材料分为木结构、砖混结构、钢筋混凝土结构和____结构。</p>',
    answer: '钢',
    explain: '<p>按材料可分为木结构、砖混结构、钢筋混凝土结构和钢结构。</p>',
    chapter_point_content: '建筑结构分类', chapter_point_demand: 2,
  },
  {
    style_type: 'JDTEST', style_name: '简答题',
    title: '<p>简述大体积混凝土裂缝控制的主要措施。</p>',
    answer: '<p>优先选用低水化热水泥；降低入模温度；掺加缓凝剂、减水剂；分层浇筑；加强保温保湿养护并进行测温监控。</p>',
    explain: '<p>核心是控制内外温差不超过25℃。</p>',
    chapter_point_content: '大体积混凝土施工', chapter_point_demand: 4,
  },
  {
    style_type: 'ATEST', style_name: '单选题',
    title: '<p>简支梁跨中受均布荷载作用时，其弯矩图为</p>',
    selected_items: MOMENT_DIAGRAMS.map((src, i) => option('ABCD'[i], img(src, `弯矩图${'ABCD'[i]}`))),
    answer: 'A',
    explain: '<p>均布荷载下简支梁的弯矩图为二次抛物线，跨中最大值为ql²/8。</p>',
    chapter_point_content: '静定结构的内力', chapter_point_demand: 5,
  },
  {
    style_type: 'PDTEST', style_name: '判断题',
    title: '<p>播放视频，判断视频中的钢筋绑扎顺序是否正确。</p>',
    selected_items: choices('正确', '错误'),
    answer: 'B',
    explain: '<p>应先绑扎柱、墙钢筋，再绑扎梁、板钢筋；视频中的顺序相反。</p>',
    media: { question_video_url: 'question.webm' },
    explain_video: 'question.webm',
    chapter_point_content: '钢筋工程', chapter_point_demand: 3,
  },
  {
    style_type: 'ATEST', style_name: '单选题',
    title: '<p>请听录音中的现场汇报，判断应优先采取的措施</p>',
    selected_items: choices('继续施工', '立即停工并撤离人员', '等待监理到场', '补写施工日志'),
    answer: 'B',
    explain: '<p>发现重大险情时，应立即停止作业并撤离危险区域内的人员。</p>',
    media: { question_audio_url: 'question.ogg' },
    chapter_point_content: '施工安全管理', chapter_point_demand: 4,
  },
];

const POOLS = { 101: PHARMACY, 201: CONSTRUCTION };

export const poolFor = (examId) => POOLS[examId];

// What the question-type help says of each type.
export const STYLE_EXPLAINS = {
  ATEST: '单选题：每题只有一个正确答案，点击选项即提交。',
  PDTEST: '判断题：判断题干的说法是否正确，点击选项即提交。',
  XTEST: '多选题：每题有两个或两个以上正确答案，选好后点击“确认回答”；多选、少选、错选均不得分。',
  A3TEST: '综合分析题：若干小题共用一个案例，答案为一个选项时点击即提交，多个选项时选好后点击“确认回答”。',
  BTEST: '配伍选择题：若干小题共用一组备选项，为每个小题选择一个选项后点击“确认回答”，备选项可重复选用。',
  TKTEST: '填空题：在答题区输入答案后点击“确认回答”，与标准答案完全一致才算正确。',
  JDTEST: '简答题：在答题区写出要点后点击“确认回答”，提交后可对照参考答案与解析。',
};
