#!/usr/bin/env node
// The comparison figure for bench_ifc_import: web-ifc opens the same file and streams all
// meshes; prints parse, geometry and total times, peak memory and the triangle count. With
// --open-only it only opens the file (read into memory before the clock starts), the figure to
// hold bench_ifc_read against, and prints parse_ms and the CPU time spent in it.
//
//   WEBIFC_DIR=/tmp/webifc node bench_webifc.js FILE [--open-only]
'use strict';

const fs = require('fs');
const path = require('path');

const WebIFC = require(path.join(process.env.WEBIFC_DIR || '.', 'node_modules', 'web-ifc', 'web-ifc-api-node.js'));

async function main() {
  const file = process.argv[2];
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const data = new Uint8Array(fs.readFileSync(file));
  const cpuStart = process.cpuUsage();
  const start = process.hrtime.bigint();
  const modelID = api.OpenModel(data, { COORDINATE_TO_ORIGIN: false });
  const parsed = process.hrtime.bigint();
  const cpu = process.cpuUsage(cpuStart);
  const ms = (a, b) => Number(b - a) / 1e6;
  if (process.argv.includes('--open-only')) {
    console.log(JSON.stringify({
      parse_ms: ms(start, parsed), parse_cpu_ms: (cpu.user + cpu.system) / 1000,
      peak_MB: process.resourceUsage().maxRSS / 1024,
    }));
    return;
  }
  let triangles = 0;
  api.StreamAllMeshes(modelID, (mesh) => {
    for (let g = 0; g < mesh.geometries.size(); ++g) {
      const geometry = api.GetGeometry(modelID, mesh.geometries.get(g).geometryExpressID);
      triangles += geometry.GetIndexDataSize() / 3;
      geometry.delete();
    }
  });
  const done = process.hrtime.bigint();
  api.CloseModel(modelID);
  console.log(JSON.stringify({
    parse_ms: ms(start, parsed), geometry_ms: ms(parsed, done), total_ms: ms(start, done),
    peak_MB: process.resourceUsage().maxRSS / 1024, triangles,
  }));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
