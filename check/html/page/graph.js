// The event graph of the HTML report: the neighbourhood of one event, laid
// out in layers by layout() and drawn as SVG by draw().
//
// layout(data, eventId, depth) is a pure function of the page's data (its
// "events" and "edges"); it reads no DOM, so that Node.js runs it alone.
// Layers come from the longest path once the cycles are broken (the edges
// that close a cycle are drawn upwards, as back edges); the order within a
// layer from a few barycentre sweeps, the best one kept; edges that span
// several layers run through points of their own in the layers between.
// draw() builds the picture with createElementNS and sets every text of the
// mod with textContent: names, files and reasons are hostile.
//
// The adjacency of the edges is built once per data object and kept in a
// WeakMap, so that choosing one event after another costs only its
// neighbourhood.
(function(root) {
'use strict';

const MAX_DEPTH = 2;
const MAX_NODES = 200;
const SWEEPS = 4;  // each a sweep down and a sweep up
const NODE_WIDTH = 150;
const NODE_HEIGHT = 40;
const BEND_WIDTH = 10;  // the room an edge takes in a layer it crosses
const GAP = 20;
const LAYER_GAP = 60;
const MARGIN = 20;
const LOOP = 18;     // how far a self-loop stands out
const PARALLEL = 6;  // between edges that join the same two nodes
const LABEL_CHARACTERS = 22;
const LEGEND_LINE = 18;

// How each kind of edge is drawn: as the DOT graph's legend says.
const EDGE_STYLES = {
  trigger: {stroke: '#000000', dash: '', end: 'arrow'},
  sleep: {stroke: '#0000ff', dash: '2 3', end: 'tee'},
  test: {stroke: '#000000', dash: '6 4', end: 'arrow'},
};
const NODE_STYLES = {
  event: {stroke: '#000000', fill: '#ffffff', text: '#000000', dash: ''},
  impossible: {stroke: '#ff0000', fill: '#ffffff', text: '#ff0000', dash: ''},
  rejected: {stroke: '#ff8c00', fill: '#ffe0b2', text: '#000000', dash: ''},
  undefined: {stroke: '#808080', fill: '#ffffff', text: '#808080', dash: '5 3'},
};
const WORDS = {
  en: {
    trigger: 'triggers (trigger command)',
    sleep: 'puts to sleep (sleepevent command)',
    test: 'tests (event condition)',
    impossible: 'cannot happen',
    rejected: 'rejected for an error',
    undefined: 'named, not defined',
    notDefined: 'not defined',
    chosen: 'the event asked for',
    more: 'more than %d events: the nearest shown',
  },
  ru: {
    trigger: 'триггерит (команда trigger)',
    sleep: 'усыпляет (команда sleepevent)',
    test: 'проверяет (условие event)',
    impossible: 'не может случиться',
    rejected: 'отброшено из-за ошибки',
    undefined: 'упомянуто, не определено',
    notDefined: 'не определено',
    chosen: 'выбранное событие',
    more: 'больше %d событий: показаны ближайшие',
  },
};

const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

const adjacencies = new WeakMap();

// Each event's edges, out and in, in the order of data.edges; ids as
// strings, as the keys of data.events are.
function adjacencyOf(data) {
  let adjacency = adjacencies.get(data);
  if (adjacency) return adjacency;
  adjacency = {out: new Map(), into: new Map()};
  const add = (map, key, edge) => {
    const list = map.get(key);
    if (list)
      list.push(edge);
    else
      map.set(key, [edge]);
  };
  for (const item of Array.isArray(data.edges) ? data.edges : []) {
    if (!Array.isArray(item) || item.length < 2) continue;
    const kind = hasOwn(EDGE_STYLES, item[2]) ? item[2] : 'trigger';
    const edge = {from: String(item[0]), to: String(item[1]), kind};
    add(adjacency.out, edge.from, edge);
    add(adjacency.into, edge.to, edge);
  }
  adjacencies.set(data, adjacency);
  return adjacency;
}

function eventsOf(data) {
  return data.events !== null && typeof data.events === 'object' ? data.events : {};
}

function depthOf(depth) {
  const number = Math.floor(Number(depth));
  return Number.isNaN(number) ? MAX_DEPTH : Math.max(0, Math.min(MAX_DEPTH, number));
}

// The ids within depth edges of start, either way, breadth first: the
// nearest first, at most MAX_NODES of them. A map from id to distance.
function neighbourhood(adjacency, start, depth) {
  const distance = new Map([[start, 0]]);
  let truncated = false;
  let level = [start];
  for (let step = 1; step <= depth && level.length > 0 && !truncated; ++step) {
    const next = [];
    const visit = (id) => {
      if (distance.has(id)) return;
      if (distance.size >= MAX_NODES) {
        truncated = true;
        return;
      }
      distance.set(id, step);
      next.push(id);
    };
    for (const id of level) {
      for (const edge of adjacency.out.get(id) || []) visit(edge.to);
      for (const edge of adjacency.into.get(id) || []) visit(edge.from);
    }
    level = next;
  }
  return {distance, truncated};
}

// The edges between the ids, each (from, to, kind) once.
function edgesWithin(adjacency, ids) {
  const edges = [];
  const seen = new Set();
  for (const id of ids.keys())
    for (const edge of adjacency.out.get(id) || []) {
      const key = edge.from + ' ' + edge.to + ' ' + edge.kind;
      if (!ids.has(edge.to) || seen.has(key)) continue;
      seen.add(key);
      edges.push({from: edge.from, to: edge.to, kind: edge.kind, back: false, loop: false});
    }
  return edges;
}

// Marks as back the edges that close a cycle, found by a depth-first walk
// from the nodes in the order given (the chosen event first).
function breakCycles(order, edges) {
  const out = new Map(order.map((id) => [id, []]));
  for (const edge of edges) {
    if (edge.from === edge.to)
      edge.loop = true;
    else
      out.get(edge.from).push(edge);
  }
  const state = new Map();  // 1 on the walk's path, 2 done
  for (const start of order) {
    if (state.has(start)) continue;
    const stack = [[start, 0]];
    state.set(start, 1);
    while (stack.length > 0) {
      const top = stack[stack.length - 1];
      const list = out.get(top[0]);
      if (top[1] === list.length) {
        state.set(top[0], 2);
        stack.pop();
        continue;
      }
      const edge = list[top[1]++];
      const seen = state.get(edge.to);
      if (seen === 1)
        edge.back = true;
      else if (seen === undefined) {
        state.set(edge.to, 1);
        stack.push([edge.to, 0]);
      }
    }
  }
}

// The upper and the lower end of an edge for the layers: a back edge
// counts as reversed.
const upperOf = (edge) => (edge.back ? edge.to : edge.from);
const lowerOf = (edge) => (edge.back ? edge.from : edge.to);

// Each node's layer: the length of the longest path to it from a node
// that no edge enters, with back edges reversed and loops left out.
function layersOf(order, edges) {
  const below = new Map(order.map((id) => [id, []]));
  const entering = new Map(order.map((id) => [id, 0]));
  for (const edge of edges) {
    if (edge.loop) continue;
    below.get(upperOf(edge)).push(lowerOf(edge));
    entering.set(lowerOf(edge), entering.get(lowerOf(edge)) + 1);
  }
  const layer = new Map(order.map((id) => [id, 0]));
  const ready = order.filter((id) => entering.get(id) === 0);
  for (let i = 0; i < ready.length; ++i) {
    const id = ready[i];
    for (const lower of below.get(id)) {
      layer.set(lower, Math.max(layer.get(lower), layer.get(id) + 1));
      entering.set(lower, entering.get(lower) - 1);
      if (entering.get(lower) === 0) ready.push(lower);
    }
  }
  return layer;
}

// The units that are ordered within the layers: a node, or the point
// where an edge crosses a layer between its ends.
function unitsOf(order, edges, layer) {
  const units = new Map();
  const rows = [];
  const add = (key, row, width) => {
    const unit = {key, row, width, above: [], below: [], x: 0, position: 0, weight: 0};
    units.set(key, unit);
    while (rows.length <= row) rows.push([]);
    rows[row].push(unit);
    return unit;
  };
  for (const id of order) add(id, layer.get(id), NODE_WIDTH);
  edges.forEach((edge, index) => {
    if (edge.loop) return;
    let upper = units.get(upperOf(edge));
    const lower = units.get(lowerOf(edge));
    edge.bends = [];
    for (let row = upper.row + 1; row < lower.row; ++row) {
      const bend = add('\u0000' + index + ' ' + row, row, BEND_WIDTH);
      edge.bends.push(bend);
      upper.below.push(bend);
      bend.above.push(upper);
      upper = bend;
    }
    upper.below.push(lower);
    lower.above.push(upper);
  });
  return {units, rows};
}

// The crossings between two neighbouring rows, counted as the inversions
// of the lower ends when the segments are sorted by their upper ends.
function crossingsBetween(upperRow, lowerRow) {
  const ends = [];
  for (const unit of upperRow) {
    const first = ends.length;
    for (const other of unit.below) ends.push(other.position);
    if (ends.length - first > 1) {
      const sorted = ends.slice(first).sort((a, b) => a - b);
      for (let i = 0; i < sorted.length; ++i) ends[first + i] = sorted[i];
    }
  }
  const tree = new Array(lowerRow.length + 1).fill(0);
  let crossings = 0;
  for (let i = ends.length - 1; i >= 0; --i) {
    for (let at = ends[i]; at > 0; at -= at & -at) crossings += tree[at];
    for (let at = ends[i] + 1; at < tree.length; at += at & -at) tree[at] += 1;
  }
  return crossings;
}

function crossingsOf(rows) {
  let crossings = 0;
  for (let row = 0; row + 1 < rows.length; ++row)
    crossings += crossingsBetween(rows[row], rows[row + 1]);
  return crossings;
}

// Orders a row by the mean position of each unit's neighbours in the row
// beside it; a unit without neighbours there keeps its place.
function orderByBarycentre(row, neighboursOf) {
  for (const unit of row) {
    const neighbours = neighboursOf(unit);
    if (neighbours.length === 0) {
      unit.weight = unit.position;
      continue;
    }
    let sum = 0;
    for (const other of neighbours) sum += other.position;
    unit.weight = sum / neighbours.length;
  }
  row.sort((a, b) => a.weight - b.weight);
  row.forEach((unit, index) => {
    unit.position = index;
  });
}

// A few sweeps down and up; the order with the fewest crossings stays.
function orderRows(rows) {
  rows.forEach((row) => row.forEach((unit, index) => (unit.position = index)));
  let best = rows.map((row) => row.slice());
  let fewest = crossingsOf(rows);
  for (let sweep = 0; sweep < SWEEPS && fewest > 0; ++sweep) {
    for (let row = 1; row < rows.length; ++row) orderByBarycentre(rows[row], (unit) => unit.above);
    for (let row = rows.length - 2; row >= 0; --row)
      orderByBarycentre(rows[row], (unit) => unit.below);
    const crossings = crossingsOf(rows);
    if (crossings < fewest) {
      fewest = crossings;
      best = rows.map((row) => row.slice());
    }
  }
  best.forEach((row, index) => {
    rows[index] = row;
  });
  return fewest;
}

// Places each row left to right in its order, pulled towards its
// neighbours in the rows above and below, never closer than GAP.
function placeRows(rows) {
  const place = (row, wanted) => {
    let right = -Infinity;
    for (const unit of row) {
      unit.x = Math.max(wanted(unit), right + GAP);
      right = unit.x + unit.width;
    }
  };
  for (const row of rows) {
    let cursor = 0;
    for (const unit of row) {
      unit.x = cursor;
      cursor += unit.width + GAP;
    }
  }
  const centre = (unit) => unit.x + unit.width / 2;
  const towards = (neighbours) => (unit) => {
    const list = neighbours(unit);
    if (list.length === 0) return unit.x;
    let sum = 0;
    for (const other of list) sum += centre(other);
    return sum / list.length - unit.width / 2;
  };
  for (let pass = 0; pass < 2; ++pass) {
    for (let row = 1; row < rows.length; ++row) place(rows[row], towards((unit) => unit.above));
    for (let row = rows.length - 2; row >= 0; --row)
      place(rows[row], towards((unit) => unit.below));
  }
  let left = Infinity;
  let width = 0;
  for (const row of rows)
    for (const unit of row) left = Math.min(left, unit.x);
  for (const row of rows)
    for (const unit of row) {
      unit.x = Math.round(unit.x + MARGIN - left);
      width = Math.max(width, unit.x + unit.width);
    }
  return width + MARGIN + LOOP;
}

const rowTop = (row) => MARGIN + row * (NODE_HEIGHT + LAYER_GAP);

// The points of each edge, from its start to its end.
function routeEdges(edges, units) {
  const parallel = new Map();
  for (const edge of edges) {
    const key = [edge.from, edge.to].sort().join(' ');
    parallel.set(key, (parallel.get(key) || []).concat([edge]));
  }
  for (const edge of edges) {
    const node = units.get(edge.from);
    const top = rowTop(node.row);
    if (edge.loop) {
      const right = node.x + node.width;
      edge.points = [
        [right, top + NODE_HEIGHT / 3],
        [right + LOOP, top + NODE_HEIGHT / 3],
        [right + LOOP, top + (2 * NODE_HEIGHT) / 3],
        [right, top + (2 * NODE_HEIGHT) / 3],
      ];
      continue;
    }
    const siblings = parallel.get([edge.from, edge.to].sort().join(' '));
    const shift = (siblings.indexOf(edge) - (siblings.length - 1) / 2) * PARALLEL;
    const upper = units.get(upperOf(edge));
    const lower = units.get(lowerOf(edge));
    const points = [[upper.x + upper.width / 2 + shift, rowTop(upper.row) + NODE_HEIGHT]];
    for (const bend of edge.bends)
      points.push([bend.x + bend.width / 2 + shift, rowTop(bend.row) + NODE_HEIGHT / 2]);
    points.push([lower.x + lower.width / 2 + shift, rowTop(lower.row)]);
    edge.points = edge.back ? points.reverse() : points;
  }
}

// What a node of the graph is: an event of the set, one that a file
// defines but that was rejected, or an id that no file defines.
function nodeOf(events, id, unit, distance) {
  const node = {
    id,
    layer: unit.row,
    x: unit.x,
    y: rowTop(unit.row),
    width: NODE_WIDTH,
    height: NODE_HEIGHT,
    distance,
    status: 'undefined',
    canHappen: false,
  };
  if (!hasOwn(events, id)) return node;
  const event = events[id] || {};
  node.name = typeof event.name === 'string' ? event.name : '';
  node.file = typeof event.file === 'string' ? event.file : '';
  node.line = Number.isInteger(event.line) ? event.line : 0;
  if (typeof event.rejected === 'string') {
    node.status = 'rejected';
    node.reason = event.rejected;
  } else {
    node.status = 'event';
    node.canHappen = event.canHappen === true;
  }
  return node;
}

// The neighbourhood of eventId within depth (at most MAX_DEPTH) edges,
// laid out: its nodes with their layer and box, its edges with their
// points; found is false when the id is no node of the graph.
function layout(data, eventId, depth) {
  if (data === null || typeof data !== 'object') data = {};
  const events = eventsOf(data);
  const adjacency = adjacencyOf(data);
  const start = String(eventId).trim();
  const empty = {nodes: [], edges: [], width: 0, height: 0, crossings: 0, truncated: false};
  if (!hasOwn(events, start) && !adjacency.out.has(start) && !adjacency.into.has(start))
    return Object.assign(empty, {found: false});
  const {distance, truncated} = neighbourhood(adjacency, start, depthOf(depth));
  const order = Array.from(distance.keys());
  const edges = edgesWithin(adjacency, distance);
  breakCycles(order, edges);
  const layer = layersOf(order, edges);
  const {units, rows} = unitsOf(order, edges, layer);
  const crossings = orderRows(rows);
  const width = placeRows(rows);
  routeEdges(edges, units);
  const nodes = order.map((id) => nodeOf(events, id, units.get(id), distance.get(id)));
  for (const edge of edges) delete edge.bends;
  const height = rowTop(rows.length) - LAYER_GAP + MARGIN;
  return {found: true, nodes, edges, width, height, crossings, truncated};
}

// --- Drawing ---

const SVG = 'http://www.w3.org/2000/svg';

function element(parent, name, attributes) {
  const made = parent.ownerDocument.createElementNS(SVG, name);
  for (const [attribute, value] of Object.entries(attributes || {}))
    made.setAttribute(attribute, String(value));
  parent.appendChild(made);
  return made;
}

function text(parent, content, attributes) {
  const made = element(parent, 'text', attributes);
  made.textContent = content;
  return made;
}

function shortened(content) {
  const characters = Array.from(content);
  if (characters.length <= LABEL_CHARACTERS) return content;
  return characters.slice(0, LABEL_CHARACTERS - 1).join('') + '\u2026';
}

const styleOf = (node) =>
    NODE_STYLES[node.status === 'event' && !node.canHappen ? 'impossible' : node.status];

// The ends of the edges: an arrowhead, or a bar for a sleepevent command.
function markers(svg) {
  const defs = element(svg, 'defs');
  for (const [kind, style] of Object.entries(EDGE_STYLES)) {
    const marker = element(defs, 'marker', {
      id: 'evcheck-graph-end-' + kind,
      viewBox: '0 0 10 10',
      refX: 10,
      refY: 5,
      markerWidth: 8,
      markerHeight: 8,
      orient: 'auto',
    });
    if (style.end === 'tee')
      element(marker, 'path', {d: 'M 9 0 L 9 10', stroke: style.stroke, 'stroke-width': 2});
    else
      element(marker, 'path', {d: 'M 0 0 L 10 5 L 0 10 z', fill: style.stroke});
  }
}

function drawEdge(parent, edge) {
  const style = EDGE_STYLES[edge.kind];
  const path = edge.points.map((point, index) => (index ? 'L ' : 'M ') + point.join(' '));
  const attributes = {
    class: 'edge ' + edge.kind + (edge.back ? ' back' : ''),
    d: path.join(' '),
    fill: 'none',
    stroke: style.stroke,
    'stroke-width': 1.2,
    'marker-end': 'url(#evcheck-graph-end-' + edge.kind + ')',
  };
  if (edge.from !== undefined)
    Object.assign(attributes, {'data-from': edge.from, 'data-to': edge.to});
  if (style.dash) attributes['stroke-dasharray'] = style.dash;
  element(parent, 'path', attributes);
}

function tooltipOf(node, words) {
  if (node.status === 'undefined') return node.id + ': ' + words.notDefined;
  const place = node.file + ':' + node.line;
  if (node.status === 'rejected') return place + ': ' + words.rejected + ': ' + node.reason;
  return node.id + (node.name ? ' ' + node.name : '') + '\n' + place;
}

function drawNode(parent, node, chosen, words, onNodeClick) {
  const style = styleOf(node);
  const classes = ['node', node.status];
  if (node.status === 'event' && !node.canHappen) classes.push('impossible');
  if (chosen) classes.push('chosen');
  const group = element(parent, 'g', {
    class: classes.join(' '),
    'data-event': node.id,
    tabindex: 0,
    role: 'button',
    cursor: 'pointer',
  });
  element(group, 'title').textContent = tooltipOf(node, words);
  const box = {
    x: node.x,
    y: node.y,
    width: node.width,
    height: node.height,
    rx: 4,
    fill: style.fill,
    stroke: style.stroke,
    'stroke-width': chosen ? 3 : 1,
  };
  if (style.dash) box['stroke-dasharray'] = style.dash;
  element(group, 'rect', box);
  const middle = node.x + node.width / 2;
  const named = Boolean(node.name);
  text(group, node.id, {
    x: middle,
    y: node.y + (named ? 16 : 25),
    'text-anchor': 'middle',
    'font-family': 'sans-serif',
    'font-size': 12,
    'font-weight': 'bold',
    fill: style.text,
  });
  if (named)
    text(group, shortened(node.name), {
      x: middle,
      y: node.y + 32,
      'text-anchor': 'middle',
      'font-family': 'sans-serif',
      'font-size': 11,
      fill: style.text,
    });
  const choose = () => {
    if (typeof onNodeClick === 'function') onNodeClick(node.id);
  };
  group.addEventListener('click', choose);
  group.addEventListener('keydown', (key) => {
    if (key.key !== 'Enter' && key.key !== ' ') return;
    key.preventDefault();
    choose();
  });
}

// The legend below the graph: the edge kinds and the node styles.
function drawLegend(parent, top, words, truncated) {
  const legend = element(parent, 'g', {class: 'legend', 'font-family': 'sans-serif'});
  let y = top;
  const line = (content) => {
    text(legend, content, {x: MARGIN + 50, y: y + 4, 'font-size': 11, fill: '#000000'});
    y += LEGEND_LINE;
  };
  if (truncated) {
    text(legend, words.more.replace('%d', MAX_NODES), {
      x: MARGIN,
      y: y + 4,
      'font-size': 11,
      fill: '#000000',
    });
    y += LEGEND_LINE;
  }
  for (const kind of Object.keys(EDGE_STYLES)) {
    const sample = {kind, back: false, points: [[MARGIN, y], [MARGIN + 40, y]]};
    drawEdge(legend, sample);
    line(words[kind]);
  }
  for (const status of ['impossible', 'rejected', 'undefined']) {
    const style = NODE_STYLES[status];
    const box =
        {x: MARGIN, y: y - 6, width: 40, height: 12, fill: style.fill, stroke: style.stroke};
    if (style.dash) box['stroke-dasharray'] = style.dash;
    element(legend, 'rect', box);
    line(words[status]);
  }
  const chosen = NODE_STYLES.event;
  element(legend, 'rect', {
    x: MARGIN,
    y: y - 6,
    width: 40,
    height: 12,
    fill: chosen.fill,
    stroke: chosen.stroke,
    'stroke-width': 3,
  });
  line(words.chosen);
  return y;
}

// Draws the neighbourhood of eventId into svg, replacing what it held;
// a click on a node (or Enter on it) calls onNodeClick with its id.
// Returns the layout drawn.
function draw(svg, data, eventId, depth, onNodeClick) {
  const drawn = layout(data, eventId, depth);
  const words = WORDS[data.lang] || WORDS.en;
  while (svg.firstChild) svg.removeChild(svg.firstChild);
  markers(svg);
  const edges = element(svg, 'g', {class: 'edges'});
  for (const edge of drawn.edges) drawEdge(edges, edge);
  const nodes = element(svg, 'g', {class: 'nodes'});
  const chosen = String(eventId).trim();
  for (const node of drawn.nodes) drawNode(nodes, node, node.id === chosen, words, onNodeClick);
  const bottom = drawLegend(svg, drawn.height + LEGEND_LINE / 2, words, drawn.truncated);
  const width = Math.max(drawn.width, 320);
  const height = bottom + MARGIN / 2;
  svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
  svg.setAttribute('width', String(width));
  svg.setAttribute('height', String(height));
  return drawn;
}

const api = {
  layout,
  draw,
  MAX_DEPTH,
  MAX_NODES
};
root.evcheckGraph = api;
if (typeof module === 'object' && module.exports) module.exports = api;
})(typeof window !== 'undefined' ? window : globalThis);
