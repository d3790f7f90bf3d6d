export const value = 'chunk loaded';
