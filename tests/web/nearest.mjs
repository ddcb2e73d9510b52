// The exact nearest-pixel line the browser tests hold the pages to, in
// BigInt arithmetic for endpoints anywhere in int's range.
//
// The line (x0, y0)-(x1, y1) is drawn from its upper endpoint (a horizontal
// line from its first). M is its length along the longer axis (x when the
// two are equal), m along the other; at step u = 0 .. M along the longer
// axis the pixel is the nearest to the ideal line,
//     v(u) = floor((2um + M) / 2M),
// a tie (the line exactly half-way between two pixels) going to the side of
// the lower endpoint. A slice is the pixels of one v, numbered so from 0 to
// m: a horizontal or vertical line is one slice, a diagonal m + 1 slices of
// one pixel.
//
// Returns { M, m, wide, straight, slices }, M and m as BigInts, straight
// when m is 0 or M; slices in drawing order, each { v, pixels }, its pixels
// { u, x, y, tie }, u and v BigInts, x and y Numbers. Given `width` and
// `height`, only the pixels in [0, width) x [0, height), found without
// walking the steps outside it; else every pixel of the line.
export function nearest_line(x0, y0, x1, y1, width, height) {
  if (y1 < y0) [x0, y0, x1, y1] = [x1, y1, x0, y0];
  const [X0, Y0, X1, Y1] = [x0, y0, x1, y1].map(BigInt);
  const sx = X1 < X0 ? -1n : 1n, adx = (X1 - X0) * sx, dy = Y1 - Y0;
  const wide = adx >= dy, M = wide ? adx : dy, m = wide ? dy : adx;
  let from = 0n, to = M;
  const windowed = width !== undefined;
  if (windowed) {
    // The steps whose longer-axis coordinate is on the grid.
    const size = BigInt(wide ? width : height), start = wide ? X0 : Y0, step = wide ? sx : 1n;
    const [a, b] = step > 0n ? [-start, size - 1n - start] : [start - size + 1n, start];
    if (a > from) from = a;
    if (b < to) to = b;
  }
  const slices = [];
  for (let u = from; u <= to; u++) {
    const v = M > 0n ? (2n * u * m + M) / (2n * M) : 0n;
    const X = wide ? X0 + sx * u : X0 + sx * v, Y = wide ? Y0 + v : Y0 + u;
    if (windowed && (X < 0n || X >= BigInt(width) || Y < 0n || Y >= BigInt(height))) continue;
    const pixel = { u, x: Number(X), y: Number(Y), tie: M > 0n && (2n * u * m) % (2n * M) === M };
    const last = slices[slices.length - 1];
    if (last && last.v === v) last.pixels.push(pixel);
    else slices.push({ v, pixels: [pixel] });
  }
  return { M, m, wide, straight: m === 0n || m === M, slices };
}
