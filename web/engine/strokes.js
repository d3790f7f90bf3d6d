// The scratch pad's strokes with undo and redo, and their drawing on a 2D canvas context.
export const STROKE_STYLE = Object.freeze({ color: '#E64949', width: 3 });

export function createStrokes() {
  let strokes = [];
  let undone = [];
  return {
    get strokes() {
      return strokes;
    },
    get canUndo() {
      return strokes.length > 0;
    },
    get canRedo() {
      return undone.length > 0;
    },
    // A new stroke makes the undone ones unreachable.
    begin(point) {
      undone = [];
      strokes.push([point]);
    },
    extend(point) {
      strokes[strokes.length - 1]?.push(point);
    },
    undo() {
      if (strokes.length) undone.push(strokes.pop());
    },
    redo() {
      if (undone.length) strokes.push(undone.pop());
    },
    clear() {
      strokes = [];
      undone = [];
    },
  };
}

export function clampPoint(x, y, width, height) {
  return { x: Math.min(Math.max(x, 0), width), y: Math.min(Math.max(y, 0), height) };
}

function applyStyle(context) {
  context.strokeStyle = STROKE_STYLE.color;
  context.fillStyle = STROKE_STYLE.color;
  context.lineWidth = STROKE_STYLE.width;
  context.lineCap = 'round';
  context.lineJoin = 'round';
}

// A stroke of one point is a dot as wide as a line.
export function drawStroke(context, stroke) {
  applyStyle(context);
  context.beginPath();
  if (stroke.length === 1) {
    context.arc(stroke[0].x, stroke[0].y, STROKE_STYLE.width / 2, 0, Math.PI * 2);
    context.fill();
    return;
  }
  context.moveTo(stroke[0].x, stroke[0].y);
  for (const point of stroke.slice(1)) context.lineTo(point.x, point.y);
  context.stroke();
}

export function drawSegment(context, from, to) {
  applyStyle(context);
  context.beginPath();
  context.moveTo(from.x, from.y);
  context.lineTo(to.x, to.y);
  context.stroke();
}
