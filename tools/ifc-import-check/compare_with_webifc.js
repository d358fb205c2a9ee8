#!/usr/bin/env node
// Holds the mesh kernel's import against web-ifc, a public IFC library, file by file: the
// products with triangles must be the same, and each product's box must agree within 1e-3
// of the model's size; enclosed volumes more than 1% apart are listed. A file either side
// cannot open is named and the rest still compared. web-ifc is only measured against, never a dependency: install it in
// a scratch folder (npm install web-ifc) and name that folder in WEBIFC_DIR.
//
//   WEBIFC_DIR=/tmp/webifc [MODELER=2] node compare_with_webifc.js DUMP_TOOL FILE...
//
// Where web-ifc draws nothing or is plainly off, PEER_DUMP names a second peer's dump tool
// (ifcpp_dump.cpp, over IfcPlusPlus) that prints its products as DUMP_TOOL does; it takes
// web-ifc's place.
//
// DUMP_TOOL is build/release/bin/ifc-import-dump; MODELER picks the import's modeler (0, the
// mesh kernel, unless set). Exit status 1 when any file differs.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const webIfcDir = process.env.WEBIFC_DIR;
const peerDump = process.env.PEER_DUMP;
if ((!webIfcDir && !peerDump) || process.argv.length < 4) {
  console.error('usage: WEBIFC_DIR=DIR | PEER_DUMP=TOOL node compare_with_webifc.js DUMP_TOOL FILE...');
  process.exit(2);
}
const peerName = peerDump ? path.basename(peerDump) : 'web-ifc';
const WebIFC = peerDump ? null : require(path.join(webIfcDir, 'node_modules', 'web-ifc', 'web-ifc-api-node.js'));

function emptyBox() {
  return { min: [Infinity, Infinity, Infinity], max: [-Infinity, -Infinity, -Infinity] };
}

function addPoint(box, p) {
  for (let k = 0; k < 3; ++k) {
    box.min[k] = Math.min(box.min[k], p[k]);
    box.max[k] = Math.max(box.max[k], p[k]);
  }
}

// The volume a triangle encloses with the origin `o`, signed by its turn.
function tetraVolume(a, b, c, o) {
  const [ax, ay, az] = [a[0] - o[0], a[1] - o[1], a[2] - o[2]];
  const [bx, by, bz] = [b[0] - o[0], b[1] - o[1], b[2] - o[2]];
  const [cx, cy, cz] = [c[0] - o[0], c[1] - o[1], c[2] - o[2]];
  return (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6;
}

// Per product: triangle count, enclosed volume and box, in file units.
function webIfcProducts(api, file) {
  const modelID = api.OpenModel(new Uint8Array(fs.readFileSync(file)), { COORDINATE_TO_ORIGIN: false });
  const products = new Map();
  let triangles = 0;
  api.StreamAllMeshes(modelID, (mesh) => {
    const entry = products.get(mesh.expressID) || { triangles: 0, volume: 0, box: emptyBox(), origin: null };
    for (let g = 0; g < mesh.geometries.size(); ++g) {
      const placed = mesh.geometries.get(g);
      const geometry = api.GetGeometry(modelID, placed.geometryExpressID);
      const vertices = api.GetVertexArray(geometry.GetVertexData(), geometry.GetVertexDataSize());
      const indices = api.GetIndexArray(geometry.GetIndexData(), geometry.GetIndexDataSize());
      const m = placed.flatTransformation;
      const corner = [];
      for (const i of indices) {
        const x = vertices[6 * i], y = vertices[6 * i + 1], z = vertices[6 * i + 2];
        // web-ifc turns the model Y-up: its (x, y, z) is the file's (x, z, -y).
        const wx = m[0] * x + m[4] * y + m[8] * z + m[12], wy = m[1] * x + m[5] * y + m[9] * z + m[13],
              wz = m[2] * x + m[6] * y + m[10] * z + m[14];
        const p = [wx, -wz, wy];
        addPoint(entry.box, p);
        entry.origin = entry.origin || p;
        corner.push(p);
        if (corner.length === 3) {
          entry.volume += tetraVolume(corner[0], corner[1], corner[2], entry.origin);
          corner.length = 0;
        }
      }
      entry.triangles += indices.length / 3;
      triangles += indices.length / 3;
      geometry.delete();
    }
    if (entry.triangles > 0)
      products.set(mesh.expressID, entry);
  }, false);
  api.CloseModel(modelID);
  return { products, triangles };
}

// Per product of a dump tool's JSON (ours, or a second peer's printed the same way).
function dumpedProducts(tool, args) {
  const dump = JSON.parse(execFileSync(tool, args, { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] }));
  const products = new Map();
  for (const p of dump.products)
    if (p.triangles > 0)
      products.set(p.id, { triangles: p.triangles, volume: p.volume, box: { min: p.min, max: p.max } });
  return { products, triangles: dump.triangles };
}

function ourProducts(tool, file) {
  return dumpedProducts(tool, [file, '0.5', process.env.MODELER || '0']);
}

function compare(file, ours, theirs) {
  const problems = [];
  const notes = [];
  const model = emptyBox();
  for (const p of theirs.products.values()) {
    addPoint(model, p.box.min);
    addPoint(model, p.box.max);
  }
  const size = Math.max(...[0, 1, 2].map((k) => model.max[k] - model.min[k]));
  const tolerance = 1e-3 * size;
  for (const [id, p] of theirs.products)
    if (!ours.products.has(id))
      problems.push(`#${id}: ${peerName} draws it, the import does not`);
  for (const [id, p] of ours.products) {
    const other = theirs.products.get(id);
    if (!other) {
      problems.push(`#${id}: the import draws it, ${peerName} does not`);
      continue;
    }
    // Volumes are compared where both shells close (web-ifc's may be open: then they differ).
    if (Math.abs(p.volume - other.volume) > 0.01 * Math.max(Math.abs(p.volume), Math.abs(other.volume)))
      notes.push(`#${id}: volume ${p.volume} against ${other.volume}`);
    for (const end of ['min', 'max'])
      for (let k = 0; k < 3; ++k)
        if (Math.abs(p.box[end][k] - other.box[end][k]) > tolerance)
          problems.push(`#${id}: box ${end}[${k}] ${p.box[end][k]} against ${other.box[end][k]}`);
  }
  const name = path.basename(file);
  const off = new Set(problems.filter((p) => p.includes(': box ')).map((p) => p.split(':')[0])).size;
  console.log(`${problems.length ? 'DIFFERS' : 'same   '} ${name}: products ${ours.products.size}/${theirs.products.size}, ` +
              `boxes off ${off}, volumes off ${notes.length}, triangles ${ours.triangles}/${theirs.triangles} (import/${peerName})`);
  for (const p of problems.concat(notes))
    console.log(`    ${p}`);
  return problems.length === 0;
}

async function main() {
  const [tool, ...files] = process.argv.slice(2);
  const api = WebIFC ? new WebIFC.IfcAPI() : null;
  if (api)
    await api.Init();
  let same = true;
  for (const file of files) {
    // A file that either side cannot open is named and the others still compared.
    let ours, theirs;
    try {
      ours = ourProducts(tool, file);
    } catch (e) {
      ours = { products: new Map(), triangles: 0, failure: `the import failed: ${String(e.stderr || e.message).trim()}` };
    }
    try {
      theirs = api ? webIfcProducts(api, file) : dumpedProducts(peerDump, [file]);
    } catch (e) {
      theirs = { products: new Map(), triangles: 0, failure: `${peerName} failed: ${e.message}` };
    }
    for (const side of [ours, theirs])
      if (side.failure)
        console.log(`FAILED  ${path.basename(file)}: ${side.failure}`);
    same = compare(file, ours, theirs) && same && !ours.failure && !theirs.failure;
  }
  process.exit(same ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
