export function greeting() { return 'Tavrin'; }
