// The accuracy ring: an arc from the bottom running clockwise through the rate, sized by
// the layout ratio and drawn at the device pixel ratio so that it stays sharp.

const RING_BOX = 110;
const RING_CENTRE = 55;
const RING_RADIUS = 49;
const RING_LINE = 10;
const GRADIENT = Object.freeze({ from: [200, 100], to: [100, 200], stops: ['#FF894F', '#FFCF72'] });

const clampRate = (rate) => Math.min(100, Math.max(0, Number(rate) || 0));

export function ringGeometry(rate, rpx) {
  const start = Math.PI / 2;
  return {
    box: RING_BOX * rpx,
    centre: RING_CENTRE * rpx,
    radius: RING_RADIUS * rpx,
    lineWidth: RING_LINE * rpx,
    start,
    end: start + (clampRate(rate) / 100) * 2 * Math.PI,
  };
}

// Sizes the canvas backing store to the device pixels and draws in layout pixels.
export function drawRing(canvas, rate, rpx, pixelRatio = 1) {
  const ring = ringGeometry(rate, rpx);
  const ratio = pixelRatio > 0 ? pixelRatio : 1;
  canvas.style.width = `${ring.box}px`;
  canvas.style.height = `${ring.box}px`;
  canvas.width = Math.round(ring.box * ratio);
  canvas.height = Math.round(ring.box * ratio);
  const context = canvas.getContext('2d');
  if (!context) return ring;
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  context.clearRect(0, 0, ring.box, ring.box);
  if (ring.end === ring.start) return ring;
  const gradient = context.createLinearGradient(...GRADIENT.from, ...GRADIENT.to);
  GRADIENT.stops.forEach((colour, i) => gradient.addColorStop(i, colour));
  context.strokeStyle = gradient;
  context.lineWidth = ring.lineWidth;
  context.lineCap = 'round';
  context.beginPath();
  context.arc(ring.centre, ring.centre, ring.radius, ring.start, ring.end, false);
  context.stroke();
  return ring;
}
