// The layout of the HTML report's event graph, run by Node.js on graph.js
// itself, without any DOM: the neighbourhood it takes, the layers it puts
// the nodes in, the order and the places within a layer.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const graph = require(path.join(__dirname, '..', '..', 'check', 'html', 'page', 'graph.js'));

// The page shows at most this many nodes, this many edges away.
const MAX_NODES = 200;
const MAX_DEPTH = 2;

// A small deterministic generator, so that a failing graph can be made again.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const KINDS = ['trigger', 'sleep', 'test'];

// Page data of count events (ids from 1000) and about edgesPer edges each,
// a few of them to ids that no event has, some events rejected.
function randomData(seed, count, edgesPer) {
  const random = generator(seed);
  const events = {};
  for (let i = 0; i < count; ++i) {
    const event = {name: 'E' + i, file: 'Events/a.txt', line: i + 1, canHappen: random() < 0.7};
    if (random() < 0.05) event.rejected = 'unknown command type';
    events[String(1000 + i)] = event;
  }
  const edges = [];
  for (let i = 0; i < count * edgesPer; ++i) {
    const from = 1000 + Math.floor(random() * count);
    const to =
        random() < 0.05 ? 9000 + Math.floor(random() * 20) : 1000 + Math.floor(random() * count);
    edges.push([from, to, KINDS[Math.floor(random() * KINDS.length)]]);
  }
  return {lang: 'en', events, edges};
}

// The distance of every id from start, either way of the edges, computed
// here apart from graph.js.
function distancesFrom(data, start) {
  const neighbours = new Map();
  const add = (a, b) => {
    if (!neighbours.has(a)) neighbours.set(a, new Set());
    neighbours.get(a).add(b);
  };
  for (const [from, to] of data.edges) {
    add(String(from), String(to));
    add(String(to), String(from));
  }
  const distance = new Map([[start, 0]]);
  const queue = [start];
  for (let i = 0; i < queue.length; ++i)
    for (const other of neighbours.get(queue[i]) || [])
      if (!distance.has(other)) {
        distance.set(other, distance.get(queue[i]) + 1);
        queue.push(other);
      }
  return distance;
}

const inside = (node, [x, y]) =>
    x >= node.x - 10 && x <= node.x + node.width + 10 && y >= node.y && y <= node.y + node.height;

// Every property that a layout must have, whatever the graph.
function checkLayout(data, start, depth, result) {
  const wanted = Math.min(depth, MAX_DEPTH);
  const byId = new Map(result.nodes.map((node) => [node.id, node]));
  assert.equal(byId.size, result.nodes.length, 'each node once');
  assert.ok(result.nodes.length <= MAX_NODES);
  assert.equal(result.nodes[0].id, start);
  assert.equal(result.nodes[0].distance, 0);

  // The nearest nodes, each at its true distance, none beyond the depth.
  const distance = distancesFrom(data, start);
  const near = [...distance].filter(([, d]) => d <= wanted);
  let farthest = 0;
  for (const node of result.nodes) {
    assert.equal(node.distance, distance.get(node.id), node.id);
    assert.ok(node.distance <= wanted);
    farthest = Math.max(farthest, node.distance);
  }
  if (near.length <= MAX_NODES) {
    assert.equal(result.truncated, false);
    assert.equal(result.nodes.length, near.length);
  } else {
    assert.equal(result.truncated, true);
    assert.equal(result.nodes.length, MAX_NODES);
    for (const [id, d] of near)
      if (d < farthest) assert.ok(byId.has(id), 'nearer ' + id);
  }

  // No two nodes of a layer overlap; layers are rows.
  const layers = new Map();
  for (const node of result.nodes) {
    if (!layers.has(node.layer)) layers.set(node.layer, []);
    layers.get(node.layer).push(node);
  }
  for (const row of layers.values()) {
    row.sort((a, b) => a.x - b.x);
    for (let i = 1; i < row.length; ++i) {
      assert.ok(row[i - 1].x + row[i - 1].width < row[i].x, 'overlap in layer ' + row[i].layer);
      assert.equal(row[i].y, row[0].y);
    }
  }

  // Every edge between the nodes, once per kind; down, except back edges,
  // which go up; each from its start to its end.
  const expected = new Set();
  for (const [from, to, kind] of data.edges)
    if (byId.has(String(from)) && byId.has(String(to))) expected.add(from + ' ' + to + ' ' + kind);
  const drawn = new Set(result.edges.map((edge) => edge.from + ' ' + edge.to + ' ' + edge.kind));
  assert.equal(drawn.size, result.edges.length, 'each edge once');
  assert.deepEqual(drawn, expected);
  for (const edge of result.edges) {
    const from = byId.get(edge.from);
    const to = byId.get(edge.to);
    if (edge.loop) {
      assert.equal(edge.from, edge.to);
      continue;
    }
    if (edge.back)
      assert.ok(to.layer < from.layer, edge.from + '->' + edge.to + ' goes up');
    else
      assert.ok(to.layer > from.layer, edge.from + '->' + edge.to + ' goes down');
    assert.ok(inside(from, edge.points[0]), 'starts at ' + edge.from);
    assert.ok(inside(to, edge.points[edge.points.length - 1]), 'ends at ' + edge.to);
    assert.equal(edge.points.length, Math.abs(to.layer - from.layer) + 1, 'a bend per layer');
  }
  for (const node of result.nodes) {
    assert.ok(node.x >= 0 && node.x + node.width <= result.width);
    assert.ok(node.y >= 0 && node.y + node.height <= result.height);
  }
}

test('random graphs keep every property of a layout', () => {
  const cases = [
    {seed: 1, count: 50, edgesPer: 1.2}, {seed: 2, count: 400, edgesPer: 2},
    {seed: 3, count: 3000, edgesPer: 8},  // neighbourhoods beyond 200 nodes
    {seed: 4, count: 30, edgesPer: 4},    // dense, with many cycles
  ];
  for (const {seed, count, edgesPer} of cases) {
    const data = randomData(seed, count, edgesPer);
    const random = generator(seed + 100);
    for (let i = 0; i < 20; ++i) {
      const start = String(1000 + Math.floor(random() * count));
      for (const depth of [0, 1, 2, 5]) {
        const result = graph.layout(data, start, depth);
        assert.equal(result.found, true);
        checkLayout(data, start, depth, result);
      }
    }
  }
});

test('a graph without cycles has no back edges, a cycle has one', () => {
  const chain = {events: {}, edges: [[1, 2, 'trigger'], [2, 3, 'trigger'], [1, 3, 'test']]};
  let result = graph.layout(chain, 2, 2);
  assert.deepEqual(result.edges.map((edge) => edge.back), [false, false, false]);
  assert.deepEqual(
      result.nodes.map((node) => [node.id, node.layer]),
      [['2', 1], ['3', 2], ['1', 0]],
  );
  const cycle = {
    events: {},
    edges: [[1, 2, 'trigger'], [2, 3, 'trigger'], [3, 1, 'sleep'], [3, 3, 'test']]
  };
  result = graph.layout(cycle, 1, 2);
  assert.equal(result.edges.filter((edge) => edge.back).length, 1);
  assert.equal(result.edges.filter((edge) => edge.loop).length, 1);
  checkLayout(cycle, '1', 2, result);
});

test('the depth is respected and held to two', () => {
  const chain = {
    events: {},
    edges: [[1, 2, 'trigger'], [2, 3, 'trigger'], [3, 4, 'trigger'], [4, 5, 'trigger']]
  };
  const cases = [
    [0, ['3']],
    [1, ['3', '4', '2']],
    [2, ['3', '4', '2', '5', '1']],
    [9, ['3', '4', '2', '5', '1']],
    ['1', ['3', '4', '2']],
  ];
  for (const [depth, ids] of cases)
    assert.deepEqual(
        graph.layout(chain, 3, depth).nodes.map((node) => node.id), ids, String(depth));
});

test('the barycentre sweeps undo the crossings of the first order', () => {
  // Taken breadth first, the sources are ordered 1, 5, 4, which crosses
  // 1->3 and 5->2; 5, 1, 4 crosses nothing.
  const data = {
    events: {},
    edges: [[1, 2, 'trigger'], [1, 3, 'trigger'], [4, 3, 'trigger'], [5, 2, 'test']]
  };
  const result = graph.layout(data, 1, 2);
  const x = new Map(result.nodes.map((node) => [node.id, node.x]));
  let crossings = 0;
  for (const a of data.edges)
    for (const b of data.edges)
      if ((x.get(String(a[0])) - x.get(String(b[0]))) *
              (x.get(String(a[1])) - x.get(String(b[1]))) <
          0)
        ++crossings;
  assert.equal(crossings, 0);
  assert.equal(result.crossings, 0);
});

test('each node says what it is', () => {
  const data = {
    events: {
      1: {name: '<b>one</b>', file: 'Events/a.txt', line: 3, canHappen: true},
      2: {name: 'two', file: 'Events/a.txt', line: 9, canHappen: false},
      3: {name: '', file: 'Events/b.txt', line: 1, canHappen: false, rejected: 'unknown "x"'},
    },
    edges: [[1, 2, 'trigger'], [1, 3, 'sleep'], [1, 4, 'test'], [1, 5, 'bogus']],
  };
  const nodes = new Map(graph.layout(data, 1, 1).nodes.map((node) => [node.id, node]));
  const cases = [
    ['1', 'event', true, '<b>one</b>'],
    ['2', 'event', false, 'two'],
    ['3', 'rejected', false, ''],
    ['4', 'undefined', false, undefined],
  ];
  for (const [id, status, canHappen, name] of cases) {
    assert.equal(nodes.get(id).status, status, id);
    assert.equal(nodes.get(id).canHappen, canHappen, id);
    assert.equal(nodes.get(id).name, name, id);
  }
  assert.equal(nodes.get('3').reason, 'unknown "x"');
  assert.equal(nodes.get('1').file + ':' + nodes.get('1').line, 'Events/a.txt:3');
  // A kind the page does not know is drawn as a trigger.
  assert.deepEqual(
      graph.layout(data, 5, 1).edges.map((edge) => edge.kind),
      ['trigger'],
  );
});

test('an id that is no node of the graph is not found', () => {
  const data = {
    events: {7: {name: 'alone', file: 'f', line: 1, canHappen: true}},
    edges: [[1, 2, 'trigger']]
  };
  assert.equal(graph.layout(data, 99, 2).found, false);
  assert.equal(graph.layout(data, 'constructor', 2).found, false);
  assert.equal(graph.layout({}, 1, 2).found, false);
  const alone = graph.layout(data, 7, 2);
  assert.equal(alone.found, true);
  assert.deepEqual(alone.nodes.map((node) => node.id), ['7']);
  assert.deepEqual(alone.edges, []);
});
