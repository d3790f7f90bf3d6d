// Calls the backend at once, through the shell's proxy: the reference start of the start-up bench.
fetch('http://127.0.0.1:@TVR_PROXY_PORT@/api/base').catch(() => {});
