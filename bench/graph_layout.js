// Times the HTML report's graph layout (check/html/page/graph.js) under
// Node.js on the events and edges of a whole mod: the first layout, which
// builds the adjacency, then the neighbourhood of many events one after the
// other, as a reader picks them.
//
//   node bench/graph_layout.js GRAPH.dot|REPORT.html [SAMPLES]
//
// A DOT file is the program's --graph of the mod; a report is read from its
// page data. Prints the figures; asserts nothing.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {performance} = require('node:perf_hooks');

const graph = require(path.join(__dirname, '..', 'check', 'html', 'page', 'graph.js'));

// The page data of a DOT graph: its event nodes and its edges by style.
function fromDot(text) {
  const events = {};
  const edges = [];
  const node = /^ {2}"e(-?\d+)" \[label="[^"\\]*(?:\\.[^"\\]*)*", tooltip="([^"]*)"(.*)\];$/;
  const edge = /^ {2}"e(-?\d+)" -> "e(-?\d+)"(.*);$/;
  for (const line of text.split('\n')) {
    let match = edge.exec(line);
    if (match) {
      const kind = match[3].includes('dotted') ? 'sleep' :
          match[3].includes('dashed')          ? 'test' :
                                                 'trigger';
      edges.push([Number(match[1]), Number(match[2]), kind]);
      continue;
    }
    match = node.exec(line);
    if (!match || match[2] === 'not defined') continue;
    const at = match[2].lastIndexOf(':');
    events[match[1]] = {
      name: 'E' + match[1],
      file: match[2].slice(0, at),
      line: Number(match[2].slice(at + 1)),
      canHappen: !match[3].includes('color=red'),
    };
  }
  return {lang: 'en', events, edges};
}

function fromReport(text) {
  const match =
      /<script type="application\/json" id="evcheck-data">([\s\S]*?)<\/script>/.exec(text);
  if (!match) throw new Error('no evcheck-data block in the report');
  return JSON.parse(match[1]);
}

const file = process.argv[2];
if (!file) {
  console.error('usage: node bench/graph_layout.js GRAPH.dot|REPORT.html [SAMPLES]');
  process.exit(2);
}
const samples = Number(process.argv[3] || 500);
const text = fs.readFileSync(file, 'utf8');
const data = file.endsWith('.html') ? fromReport(text) : fromDot(text);
const ids = Object.keys(data.events);
console.log(`${ids.length} events, ${data.edges.length} edges`);

const ms = (start) => performance.now() - start;
let start = performance.now();
const first = graph.layout(data, ids[Math.floor(ids.length / 2)], 2);
console.log(
    `first layout, adjacency built: ${ms(start).toFixed(1)} ms (${first.nodes.length} nodes)`);

for (const depth of [1, 2]) {
  const times = [];
  let nodes = 0;
  let largest = 0;
  for (let i = 0; i < samples; ++i) {
    const id = ids[Math.floor((i * ids.length) / samples)];
    start = performance.now();
    const result = graph.layout(data, id, depth);
    times.push(ms(start));
    nodes += result.nodes.length;
    largest = Math.max(largest, result.nodes.length);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(
      `depth ${depth}, ${samples} events: median ${median.toFixed(2)} ms, ` +
          `max ${times[times.length - 1].toFixed(2)} ms, ` +
          `${(nodes / samples).toFixed(1)} nodes on average, ${largest} at most`,
  );
}
