// The operator's ICP filing line. Both values are operator settings supplied at build time;
// without a filing number the line is not shown.
const env = import.meta.env || {};

export const FILING_NUMBER = String(env.VITE_TVR_ICP_FILING_NUMBER || '').trim();
export const FILING_LOOKUP_URL = String(env.VITE_TVR_ICP_LOOKUP_URL || 'https://beian.miit.gov.cn/').trim();
