#!/usr/bin/env node
// Draws data/Maps/World.bmp, the world picture of the map window, from the
// public-domain Natural Earth outlines (1:10m land and country boundaries)
// as redistributed in the npm package world-atlas. Run it through
// scripts/make-world-map.sh, which installs the two packages into a
// throw-away folder first.
//
//   node make-world-map.js MODULES_FOLDER OUTPUT.bmp
//
// The picture: equirectangular, 4320 x 1920 pixels, 12 pixels per degree,
// latitude 80N (top) to 80S, longitude 180W (left) to 180E; an uncompressed
// 4-bit BMP whose headers and palette take 118 bytes. Palette entries:
// 0 sea, 1 country border, 2 land, 3 coastline. The script prints the census
// of the entries 0, 1 and 2 as the map loader counts them, for its check.
'use strict';

const fs = require('fs');
const path = require('path');

const modules = process.argv[2];
const output = process.argv[3];
if (!modules || !output) {
  console.error('usage: make-world-map.js MODULES_FOLDER OUTPUT.bmp');
  process.exit(2);
}
const topojson = require(path.join(modules, 'topojson-client'));
const world = JSON.parse(fs.readFileSync(path.join(modules, 'world-atlas', 'countries-10m.json'), 'utf8'));

const W = 4320, H = 1920, K = 12;
const SEA = 0, BORDER = 1, LAND = 2, COAST = 3;
const pixels = new Uint8Array(W * H).fill(SEA);

// Continuous pixel coordinates: column c covers longitude -180 + c/12,
// row r covers latitude 80 - r/12.
const px = (lon) => (lon + 180) * K;
const py = (lat) => (80 - lat) * K;

// ---- land: even-odd scanline fill at pixel centres over every ring ----
const land = topojson.feature(world, world.objects.land);
const rowEdges = Array.from({ length: H }, () => []);
function addEdge(a, b) {
  const [x0, y0] = [px(a[0]), py(a[1])];
  const [x1, y1] = [px(b[0]), py(b[1])];
  {
    if (y0 === y1) return;
    const top = Math.min(y0, y1), bottom = Math.max(y0, y1);
    // Rows whose centre (r + 0.5) lies in [top, bottom).
    const first = Math.max(0, Math.ceil(top - 0.5));
    const last = Math.min(H - 1, Math.ceil(bottom - 0.5) - 1);
    for (let r = first; r <= last; ++r) {
      const yc = r + 0.5;
      rowEdges[r].push(x0 + (x1 - x0) * (yc - y0) / (y1 - y0));
    }
  }
}
function addRing(ring) {
  // A ring that steps across the 180th meridian and back (Eurasia with the
  // east of Chukotka, Fiji) is unwound into one closed ring and added as it
  // lies on three copies of the world side by side, so every row keeps its
  // parity. A ring that crosses once (Antarctica) does so south of the map.
  const unwound = [];
  let shift = 0;
  for (let i = 0; i < ring.length; ++i) {
    if (i > 0) {
      const step = ring[i][0] - ring[i - 1][0];
      if (step > 180) shift -= 360;
      if (step < -180) shift += 360;
    }
    unwound.push([ring[i][0] + shift, ring[i][1]]);
  }
  const copies = shift === 0 ? [-360, 0, 360] : null;
  for (let i = 0; i + 1 < ring.length; ++i) {
    if (!copies) {
      addEdge(ring[i], ring[i + 1]);
      continue;
    }
    for (const c of copies) addEdge([unwound[i][0] + c, unwound[i][1]], [unwound[i + 1][0] + c, unwound[i + 1][1]]);
  }
}
const polygons = land.geometry
  ? (land.geometry.type === 'Polygon' ? [land.geometry.coordinates] : land.geometry.coordinates)
  : land.features.flatMap((f) => (f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates));
for (const polygon of polygons) for (const ring of polygon) addRing(ring);
for (let r = 0; r < H; ++r) {
  const xs = rowEdges[r].sort((a, b) => a - b);
  for (let i = 0; i + 1 < xs.length; i += 2) {
    const from = Math.max(0, Math.ceil(xs[i] - 0.5));
    const to = Math.min(W - 1, Math.ceil(xs[i + 1] - 0.5) - 1);
    for (let c = from; c <= to; ++c) pixels[r * W + c] = LAND;
  }
}

// ---- lines: borders between countries, then the coastlines over them ----
function plot(x, y, value) {
  if (x >= 0 && x < W && y >= 0 && y < H) pixels[y * W + x] = value;
}
function line(a, b, value) {
  // Segments along the cut at the 180th meridian are no real coast.
  if (Math.abs(a[0] - b[0]) > 180) return;
  if (Math.abs(a[0]) >= 179.999 && Math.abs(b[0]) >= 179.999) return;
  if (a[1] < -80.5 && b[1] < -80.5) return;
  let x0 = Math.floor(px(a[0])), y0 = Math.floor(py(a[1]));
  const x1 = Math.floor(px(b[0])), y1 = Math.floor(py(b[1]));
  const dx = Math.abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const dy = -Math.abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    plot(x0, y0, value);
    if (x0 === x1 && y0 === y1) break;
    const e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}
function drawMesh(mesh, value) {
  for (const part of mesh.coordinates) for (let i = 0; i + 1 < part.length; ++i) line(part[i], part[i + 1], value);
}
drawMesh(topojson.mesh(world, world.objects.countries, (a, b) => a !== b), BORDER);
drawMesh(topojson.mesh(world, world.objects.land), COAST);

// ---- the file ----
const palette = [
  [164, 200, 232], // 0 sea
  [176, 48, 96],   // 1 country border
  [236, 228, 200], // 2 land
  [40, 72, 128],   // 3 coastline
  [0, 0, 0], [128, 0, 0], [0, 128, 0], [128, 128, 0], [0, 0, 128], [128, 0, 128], [0, 128, 128],
  [192, 192, 192], [128, 128, 128], [255, 0, 0], [0, 255, 0], [255, 255, 255],
];
const rowBytes = W / 2;  // 2160, a multiple of 4: no padding
const offset = 14 + 40 + 16 * 4;  // 118
const file = Buffer.alloc(offset + rowBytes * H);
file.write('BM', 0, 'latin1');
file.writeUInt32LE(file.length, 2);
file.writeUInt32LE(0, 6);
file.writeUInt32LE(offset, 10);
file.writeUInt32LE(40, 14);
file.writeInt32LE(W, 18);
file.writeInt32LE(H, 22);  // bottom-up rows
file.writeUInt16LE(1, 26);
file.writeUInt16LE(4, 28);
file.writeUInt32LE(0, 30);  // no compression
file.writeUInt32LE(rowBytes * H, 34);
file.writeInt32LE(Math.round(K * 360 / 0.0254 / 1000), 38);  // nominal resolution, not used
file.writeInt32LE(Math.round(K * 360 / 0.0254 / 1000), 42);
file.writeUInt32LE(16, 46);
file.writeUInt32LE(0, 50);
palette.forEach(([r, g, b], i) => {
  file[54 + 4 * i] = b;
  file[55 + 4 * i] = g;
  file[56 + 4 * i] = r;
  file[57 + 4 * i] = 0;
});
for (let r = 0; r < H; ++r) {
  const fileRow = H - 1 - r;
  for (let c = 0; c < W; c += 2) {
    file[offset + fileRow * rowBytes + c / 2] = (pixels[r * W + c] << 4) | pixels[r * W + c + 1];
  }
}
fs.writeFileSync(output, file);

// The census as the loader takes it: from byte 119 on, 1920 rows of 2160
// bytes, low nibble then high nibble; a byte past the end reads as 0xFF.
const counts = [0, 0, 0];
for (let i = 0; i < rowBytes * H; ++i) {
  const at = 119 + i;
  const byte = at < file.length ? file[at] : 0xff;
  for (const nibble of [byte & 0x0f, byte >> 4]) if (nibble < 3) ++counts[nibble];
}
console.log(`${output}: ${file.length} bytes; census 0: ${counts[0]}, 1: ${counts[1]}, 2: ${counts[2]}`);
