// Sample users. 10001 and 10002 share a phone number, so a login may choose between
// them; 10002 has no nickname or student id (the client falls back to real_name and
// uid); 10003 has only a phone number.
import { avatarImage } from './images.js';

export const DEFAULT_UID = 10001;

const USERS = [
  {
    uid: 10001,
    nickname: '张晓明',
    real_name: '张晓明',
    mobile: '138****5678',
    sex: 1,
    unit: '市第一人民医院',
    school: '中国药科大学',
    department: '药剂科',
    student_id: 'TV20250001',
    avatar_url: avatarImage('张', '#2e6ff2'),
    avatar_small_url: avatarImage('张', '#2e6ff2'),
    linked: [10002],
  },
  {
    uid: 10002,
    nickname: '',
    real_name: '王芳',
    mobile: '138****5678',
    sex: 2,
    unit: '',
    school: '',
    department: '',
    student_id: '',
    avatar_url: avatarImage('王', '#f2994a'),
    avatar_small_url: avatarImage('王', '#f2994a'),
    linked: [10001],
  },
  {
    uid: 10003,
    nickname: '',
    mobile: '139****0021',
    sex: 0,
    avatar_url: '',
    avatar_small_url: '',
    linked: [],
  },
];

export function findUser(uid) {
  const user = USERS.find((u) => u.uid === Number(uid));
  return user ? structuredClone(user) : null;
}
