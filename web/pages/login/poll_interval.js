// How often the login screen asks whether its QR code was scanned. Its own module, free of
// the app's path aliases, so that the end-to-end tests read it under plain Node.
export const POLL_INTERVAL_MS = 2000;
