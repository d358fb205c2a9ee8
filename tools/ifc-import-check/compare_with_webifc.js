#!/usr/bin/env node
// Holds the mesh kernel's import against web-ifc, a public IFC library, file by file: the
// products with triangles must be the same, and each product's box must agree within 1e-3
// of the model's size. web-ifc is only measured against, never a dependency: install it in
// a scratch folder (npm install web-ifc) and name that folder in WEBIFC_DIR.
//
//   WEBIFC_DIR=/tmp/webifc [MODELER=2] node compare_with_webifc.js DUMP_TOOL FILE...
//
// DUMP_TOOL is build/release/bin/ifc-import-dump; MODELER picks the import's modeler (0, the
// mesh kernel, unless set). Exit status 1 when any file differs.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const webIfcDir = process.env.WEBIFC_DIR;
if (!webIfcDir || process.argv.length < 4) {
  console.error('usage: WEBIFC_DIR=DIR node compare_with_webifc.js DUMP_TOOL FILE...');
  process.exit(2);
}
const WebIFC = require(path.join(webIfcDir, 'node_modules', 'web-ifc', 'web-ifc-api-node.js'));

function emptyBox() {
  return { min: [Infinity, Infinity, Infinity], max: [-Infinity, -Infinity, -Infinity] };
}

function addPoint(box, p) {
  for (let k = 0; k < 3; ++k) {
    box.min[k] = Math.min(box.min[k], p[k]);
    box.max[k] = Math.max(box.max[k], p[k]);
  }
}

// Per product: triangle count and box, in file units.
function webIfcProducts(api, file) {
  const modelID = api.OpenModel(new Uint8Array(fs.readFileSync(file)), { COORDINATE_TO_ORIGIN: false });
  const products = new Map();
  let triangles = 0;
  api.StreamAllMeshes(modelID, (mesh) => {
    const entry = products.get(mesh.expressID) || { triangles: 0, box: emptyBox() };
    for (let g = 0; g < mesh.geometries.size(); ++g) {
      const placed = mesh.geometries.get(g);
      const geometry = api.GetGeometry(modelID, placed.geometryExpressID);
      const vertices = api.GetVertexArray(geometry.GetVertexData(), geometry.GetVertexDataSize());
      const indices = api.GetIndexArray(geometry.GetIndexData(), geometry.GetIndexDataSize());
      const m = placed.flatTransformation;
      for (const i of indices) {
        const x = vertices[6 * i], y = vertices[6 * i + 1], z = vertices[6 * i + 2];
        // web-ifc turns the model Y-up: its (x, y, z) is the file's (x, z, -y).
        const wx = m[0] * x + m[4] * y + m[8] * z + m[12], wy = m[1] * x + m[5] * y + m[9] * z + m[13],
              wz = m[2] * x + m[6] * y + m[10] * z + m[14];
        addPoint(entry.box, [wx, -wz, wy]);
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

function ourProducts(tool, file) {
  const dump = JSON.parse(execFileSync(tool, [file, '0.5', process.env.MODELER || '0'], { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'ignore'] }));
  const products = new Map();
  for (const p of dump.products)
    if (p.triangles > 0)
      products.set(p.id, { triangles: p.triangles, box: { min: p.min, max: p.max } });
  return { products, triangles: dump.triangles };
}

function compare(file, ours, theirs) {
  const problems = [];
  const model = emptyBox();
  for (const p of theirs.products.values()) {
    addPoint(model, p.box.min);
    addPoint(model, p.box.max);
  }
  const size = Math.max(...[0, 1, 2].map((k) => model.max[k] - model.min[k]));
  const tolerance = 1e-3 * size;
  for (const [id, p] of theirs.products)
    if (!ours.products.has(id))
      problems.push(`#${id}: web-ifc draws it, the import does not`);
  for (const [id, p] of ours.products) {
    const other = theirs.products.get(id);
    if (!other) {
      problems.push(`#${id}: the import draws it, web-ifc does not`);
      continue;
    }
    for (const end of ['min', 'max'])
      for (let k = 0; k < 3; ++k)
        if (Math.abs(p.box[end][k] - other.box[end][k]) > tolerance)
          problems.push(`#${id}: box ${end}[${k}] ${p.box[end][k]} against ${other.box[end][k]}`);
  }
  const name = path.basename(file);
  console.log(`${problems.length ? 'DIFFERS' : 'same   '} ${name}: products ${ours.products.size}/${theirs.products.size}, ` +
              `triangles ${ours.triangles}/${theirs.triangles} (import/web-ifc)`);
  for (const p of problems)
    console.log(`    ${p}`);
  return problems.length === 0;
}

async function main() {
  const [tool, ...files] = process.argv.slice(2);
  const api = new WebIFC.IfcAPI();
  await api.Init();
  let same = true;
  for (const file of files)
    same = compare(file, ourProducts(tool, file), webIfcProducts(api, file)) && same;
  process.exit(same ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
