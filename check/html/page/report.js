// The HTML report's page: reads the run's data from the #evcheck-data block
// and builds the summary labels, the charts, the findings table with its
// sorting, filters and details, and the graph panel. Every text of the mod
// reaches the page through textContent or an attribute value, never as markup.
(function () {
  'use strict';

  const labels = {
    en: {
      events: 'events',
      errors: 'event errors',
      canHappen: 'events that can happen',
      sections: 'report sections with findings',
      incomplete: 'The run did not complete: an error ended it.',
      byFile: 'Findings per file',
      byRule: 'Findings per rule',
      allSeverities: 'every severity',
      allRules: 'every rule',
      allFiles: 'every file',
      search: 'Search the findings',
      error: 'error',
      warning: 'warning',
      severity: 'Severity',
      rule: 'Rule',
      file: 'File',
      line: 'Line',
      message: 'Message',
      event: 'Event',
      eventFilter: 'event',
      removeFilter: 'remove this filter',
      shown: 'findings shown',
      of: 'of',
      more: 'Scroll for more…',
      noFile: '(no file)',
      noLines: 'The lines of this finding are not in the page.',
      help: 'What to do',
      wrong: 'Wrong',
      right: 'Right',
      rulesDocument: 'rules document',
      triggers: 'Its commands and conditions name',
      triggeredBy: 'Named by',
      none: 'none',
      related: 'See also',
      graph: 'Neighbourhood of an event',
      graphEvent: 'Event id',
      depth: 'Depth',
      draw: 'Draw',
      showGraph: 'show in the graph',
      unknownEvent: 'No event of this id is in the page.',
      edge: { trigger: 'trigger', sleep: 'sleepevent', test: 'condition' },
    },
    ru: {
      events: 'событий',
      errors: 'ошибок в событиях',
      canHappen: 'событий могут произойти',
      sections: 'разделов отчёта с находками',
      incomplete: 'Проверка не завершена: её прервала ошибка.',
      byFile: 'Находки по файлам',
      byRule: 'Находки по правилам',
      allSeverities: 'любая важность',
      allRules: 'все правила',
      allFiles: 'все файлы',
      search: 'Поиск по находкам',
      error: 'ошибка',
      warning: 'предупреждение',
      severity: 'Важность',
      rule: 'Правило',
      file: 'Файл',
      line: 'Строка',
      message: 'Сообщение',
      event: 'Событие',
      eventFilter: 'событие',
      removeFilter: 'убрать этот фильтр',
      shown: 'находок показано',
      of: 'из',
      more: 'Прокрутите, чтобы увидеть ещё…',
      noFile: '(без файла)',
      noLines: 'Строк этой находки в странице нет.',
      help: 'Что делать',
      wrong: 'Неверно',
      right: 'Верно',
      rulesDocument: 'описание правил',
      triggers: 'Его команды и условия называют',
      triggeredBy: 'Его называют',
      none: 'нет',
      related: 'См. также',
      graph: 'Окрестность события',
      graphEvent: 'Номер события',
      depth: 'Глубина',
      draw: 'Показать',
      showGraph: 'показать на графе',
      unknownEvent: 'События с таким номером в странице нет.',
      edge: { trigger: 'trigger', sleep: 'sleepevent', test: 'условие' },
    },
  };

  const data = JSON.parse(document.getElementById('evcheck-data').textContent);
  const text = labels[data.lang] || labels.en;
  const findings = data.findings;
  // Rows are rendered this many at a time, as the table is scrolled.
  const chunk = 200;

  function make(tag, attributes, content) {
    const node = document.createElement(tag);
    if (attributes)
      for (const [key, value] of Object.entries(attributes))
        if (value !== undefined && value !== null) node.setAttribute(key, String(value));
    if (content !== undefined) node.textContent = String(content);
    return node;
  }

  function option(value, label) {
    const node = make('option', { value: value }, label);
    return node;
  }

  // Counts of findings by a key, largest first.
  function tally(key) {
    const counts = new Map();
    for (const finding of findings) {
      const value = key(finding);
      counts.set(value, (counts.get(value) || 0) + 1);
    }
    return [...counts.entries()].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  }

  // ---- the state of the table ----
  const state = {
    severity: '',
    rule: '',
    file: '',
    text: '',
    event: null,
    sort: 'severity',
    descending: false,
    // Every finding's index in the order of the sort; filtering keeps that
    // order, so that only a new sort sorts.
    sorted: null,
    shown: [],
    rendered: 0,
  };
  // What free text is looked for in, built when first needed.
  let haystacks = null;

  // ---- summary ----
  for (const node of document.querySelectorAll('#summary [data-label]'))
    node.textContent = ' ' + text[node.getAttribute('data-label')];
  if (!data.completed)
    document.getElementById('summary').appendChild(make('p', { class: 'incomplete' }, text.incomplete));

  const app = document.getElementById('app');

  // ---- charts ----
  function chart(id, title, entries, choose) {
    const figure = make('figure', { class: 'chart' });
    figure.appendChild(make('h2', null, title));
    const svgNs = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(svgNs, 'svg');
    svg.setAttribute('id', id);
    const shown = entries.slice(0, 10);
    const rowHeight = 22;
    const width = 600;
    const labelWidth = 220;
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + Math.max(rowHeight, shown.length * rowHeight));
    const largest = shown.length ? shown[0][1] : 1;
    shown.forEach(([key, count], index) => {
      const bar = document.createElementNS(svgNs, 'g');
      bar.setAttribute('class', 'bar');
      bar.setAttribute('data-key', key === null ? '' : String(key));
      const y = index * rowHeight;
      const name = document.createElementNS(svgNs, 'text');
      name.setAttribute('x', '0');
      name.setAttribute('y', String(y + 15));
      const label = key === null ? text.noFile : String(key);
      name.textContent = label.length > 34 ? '…' + label.slice(-33) : label;
      const title = document.createElementNS(svgNs, 'title');
      title.textContent = label + ': ' + count;
      const rect = document.createElementNS(svgNs, 'rect');
      rect.setAttribute('x', String(labelWidth));
      rect.setAttribute('y', String(y + 3));
      rect.setAttribute('height', String(rowHeight - 6));
      rect.setAttribute('width', String(Math.max(1, ((width - labelWidth - 60) * count) / largest)));
      const figureText = document.createElementNS(svgNs, 'text');
      figureText.setAttribute('x', String(labelWidth + ((width - labelWidth - 60) * count) / largest + 6));
      figureText.setAttribute('y', String(y + 15));
      figureText.textContent = String(count);
      bar.append(title, name, rect, figureText);
      bar.addEventListener('click', () => choose(key));
      svg.appendChild(bar);
    });
    figure.appendChild(svg);
    return figure;
  }

  const byFile = tally((f) => f.file);
  const byRule = tally((f) => f.rule);
  const charts = make('div', { class: 'charts' });
  charts.appendChild(
    chart('by-file', text.byFile, byFile, (file) => {
      fileSelect.value = file === null ? '\u0000' : file;
      state.file = fileSelect.value;
      update();
    }),
  );
  charts.appendChild(
    chart('by-rule', text.byRule, byRule, (rule) => {
      ruleSelect.value = rule;
      state.rule = rule;
      update();
    }),
  );
  app.appendChild(charts);

  // ---- filters ----
  const filters = make('div', { class: 'filters' });
  const severitySelect = make('select', { id: 'filter-severity', 'aria-label': text.severity });
  severitySelect.append(option('', text.allSeverities), option('error', text.error), option('warning', text.warning));
  const ruleSelect = make('select', { id: 'filter-rule', 'aria-label': text.rule });
  ruleSelect.appendChild(option('', text.allRules));
  for (const [rule, count] of [...byRule].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
    const info = data.rules[rule];
    ruleSelect.appendChild(option(rule, rule + (info ? ' ' + info.name : '') + ' (' + count + ')'));
  }
  const fileSelect = make('select', { id: 'filter-file', 'aria-label': text.file });
  fileSelect.appendChild(option('', text.allFiles));
  // A finding without a file is chosen by a value no file name can be.
  for (const [file, count] of [...byFile].sort((a, b) => (String(a[0]) < String(b[0]) ? -1 : 1)))
    fileSelect.appendChild(option(file === null ? '\u0000' : file, (file === null ? text.noFile : file) + ' (' + count + ')'));
  const textInput = make('input', { id: 'filter-text', type: 'search', placeholder: text.search, 'aria-label': text.search });
  const eventChip = make('span', { id: 'filter-event', hidden: '' });
  const eventChipText = make('span');
  const eventChipRemove = make('button', { type: 'button', title: text.removeFilter, 'aria-label': text.removeFilter }, '×');
  eventChip.append(eventChipText, eventChipRemove);
  const shownLine = make('span', { id: 'shown-line' });
  const shownCount = make('span', { id: 'shown-count' }, '0');
  shownLine.append(shownCount, ' ' + text.of + ' ' + findings.length + ' ' + text.shown);
  filters.append(severitySelect, ruleSelect, fileSelect, textInput, eventChip, shownLine);
  app.appendChild(filters);

  severitySelect.addEventListener('change', () => {
    state.severity = severitySelect.value;
    update();
  });
  ruleSelect.addEventListener('change', () => {
    state.rule = ruleSelect.value;
    update();
  });
  fileSelect.addEventListener('change', () => {
    state.file = fileSelect.value;
    update();
  });
  let typing = 0;
  textInput.addEventListener('input', () => {
    clearTimeout(typing);
    typing = setTimeout(() => {
      state.text = textInput.value.trim().toLowerCase();
      update();
    }, 120);
  });
  eventChipRemove.addEventListener('click', () => setEventFilter(null));

  function setEventFilter(id) {
    state.event = id === null ? null : Number(id);
    if (state.event === null) {
      eventChip.setAttribute('hidden', '');
    } else {
      eventChip.removeAttribute('hidden');
      eventChip.setAttribute('data-event', String(state.event));
      const event = data.events[String(state.event)];
      eventChipText.textContent = text.eventFilter + ' ' + state.event + (event && event.name ? ' ' + event.name : '');
    }
    update();
  }

  // ---- table ----
  const table = make('table', { id: 'findings' });
  const columns = [
    ['severity', text.severity],
    ['rule', text.rule],
    ['file', text.file],
    ['line', text.line],
    ['event', text.event],
    ['message', text.message],
  ];
  const colgroup = make('colgroup');
  for (const [name] of columns) colgroup.appendChild(make('col', { class: name }));
  const head = make('thead');
  const headRow = make('tr');
  for (const [name, label] of columns) {
    const sortable = name === 'severity' || name === 'rule' || name === 'file' || name === 'line';
    const cell = make('th', sortable ? { 'data-sort': name } : null, label);
    if (sortable) cell.addEventListener('click', () => sortBy(name));
    headRow.appendChild(cell);
  }
  head.appendChild(headRow);
  const body = make('tbody');
  table.append(colgroup, head, body);
  app.appendChild(table);
  const more = make('p', { class: 'more', hidden: '' }, text.more);
  app.appendChild(more);

  const severityRank = { error: 0, warning: 1 };
  const order = {
    severity: (a, b) => severityRank[a.severity] - severityRank[b.severity],
    rule: (a, b) => (a.rule < b.rule ? -1 : a.rule > b.rule ? 1 : 0),
    file: (a, b) => {
      const x = a.file === null ? '' : a.file;
      const y = b.file === null ? '' : b.file;
      return x < y ? -1 : x > y ? 1 : 0;
    },
    line: (a, b) => (a.line || 0) - (b.line || 0),
  };
  // Each order breaks its ties by file, then line, then the order of the run.
  const tieBreaks = ['file', 'line'];

  function sortBy(name) {
    state.descending = state.sort === name ? !state.descending : false;
    state.sort = name;
    state.sorted = null;
    update();
  }

  function compare(a, b) {
    const sign = state.descending ? -1 : 1;
    const first = order[state.sort](findings[a], findings[b]);
    if (first !== 0) return sign * first;
    for (const key of tieBreaks) {
      if (key === state.sort) continue;
      const next = order[key](findings[a], findings[b]);
      if (next !== 0) return next;
    }
    return a - b;
  }

  function haystackOf(index) {
    if (haystacks === null) haystacks = new Array(findings.length);
    let haystack = haystacks[index];
    if (haystack === undefined) {
      const f = findings[index];
      const rule = data.rules[f.rule];
      haystack = [f.rule, rule ? rule.name : '', f.file || '', f.message, f.event === undefined ? '' : String(f.event)]
        .join('\n')
        .toLowerCase();
      haystacks[index] = haystack;
    }
    return haystack;
  }

  function matches(index) {
    const f = findings[index];
    if (state.severity && f.severity !== state.severity) return false;
    if (state.rule && f.rule !== state.rule) return false;
    if (state.file && (f.file === null ? '\u0000' : f.file) !== state.file) return false;
    if (state.event !== null && f.event !== state.event) return false;
    if (state.text && !haystackOf(index).includes(state.text)) return false;
    return true;
  }

  // Filters the data in the order of the sort, then renders the first rows
  // of the result.
  function update() {
    if (state.sorted === null) state.sorted = Array.from(findings.keys()).sort(compare);
    const shown = [];
    for (const i of state.sorted) if (matches(i)) shown.push(i);
    state.shown = shown;
    state.rendered = 0;
    shownCount.textContent = String(shown.length);
    for (const cell of headRow.querySelectorAll('th[data-sort]')) {
      const sorted = cell.getAttribute('data-sort') === state.sort;
      cell.classList.toggle('sorted', sorted);
      cell.classList.toggle('descending', sorted && state.descending);
    }
    body.textContent = '';
    renderMore();
  }

  function renderMore() {
    const end = Math.min(state.shown.length, state.rendered + chunk);
    const rows = document.createDocumentFragment();
    for (let i = state.rendered; i < end; ++i) rows.appendChild(row(state.shown[i]));
    body.appendChild(rows);
    state.rendered = end;
    if (end < state.shown.length) more.removeAttribute('hidden');
    else more.setAttribute('hidden', '');
  }

  // More rows as the end of the table comes into view.
  if ('IntersectionObserver' in window) {
    new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting) && state.rendered < state.shown.length) renderMore();
    }, { rootMargin: '600px' }).observe(more);
  } else {
    window.addEventListener('scroll', () => {
      if (more.getBoundingClientRect().top < window.innerHeight + 600 && state.rendered < state.shown.length) renderMore();
    });
  }

  // The event of a finding, as a link that filters the table to it.
  function eventCell(id) {
    const cell = make('td', { class: 'links' });
    if (id !== undefined) {
      const button = make('button', { type: 'button', 'data-event': id }, String(id));
      button.addEventListener('click', (click) => {
        click.stopPropagation();
        setEventFilter(id);
      });
      cell.appendChild(button);
    }
    return cell;
  }

  function row(index) {
    const f = findings[index];
    const tr = make('tr', {
      class: 'finding',
      'data-index': index,
      'data-rule': f.rule,
      'data-file': f.file === null ? '' : f.file,
      'data-line': f.line === null ? '' : f.line,
      'data-severity': f.severity,
      'data-event': f.event === undefined ? '' : f.event,
    });
    tr.append(
      make('td', { class: 'severity-' + f.severity }, text[f.severity] || f.severity),
      make('td', { title: data.rules[f.rule] ? data.rules[f.rule].name : '' }, f.rule),
      make('td', null, f.file === null ? '' : f.file),
      make('td', null, f.line === null ? '' : f.line),
      eventCell(f.event),
      make('td', null, f.message),
    );
    tr.tabIndex = 0;
    tr.addEventListener('click', () => toggleDetails(tr, f));
    tr.addEventListener('keydown', (key) => {
      if (key.key === 'Enter' && key.target === tr) toggleDetails(tr, f);
    });
    return tr;
  }

  // ---- details ----
  function toggleDetails(tr, f) {
    const next = tr.nextElementSibling;
    if (next && next.classList.contains('details')) {
      next.remove();
      tr.classList.remove('open');
      return;
    }
    tr.classList.add('open');
    const details = make('tr', { class: 'details' });
    const cell = make('td', { colspan: columns.length });
    cell.appendChild(excerpt(f));
    if (f.related) {
      const related = make('p', { class: 'related' });
      related.textContent = text.related + ': ' + (f.related.file || '') + (f.related.line ? ':' + f.related.line : '') + ' ' + f.related.message;
      cell.appendChild(related);
    }
    if (f.event !== undefined) cell.appendChild(eventLinks(f.event));
    cell.appendChild(ruleHelp(f.rule));
    details.appendChild(cell);
    tr.after(details);
  }

  // The character offset in a decoded line of a 1-based byte column of the
  // file: the same for the one-byte code pages, counted over UTF-8 else.
  function characterAt(line, column) {
    if (data.encoding !== 'utf8') return Math.min(line.length, Math.max(0, column - 1));
    let bytes = 0;
    let at = 0;
    for (const character of line) {
      if (bytes >= column - 1) break;
      const code = character.codePointAt(0);
      bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      at += character.length;
    }
    return at;
  }

  function excerpt(f) {
    const lines = f.file !== null && data.excerpts[f.file];
    if (!lines || f.line === null) return make('p', { class: 'excerpt-missing' }, text.noLines);
    const pre = make('pre', { class: 'excerpt' });
    const last = f.endLine === null ? f.line : f.endLine;
    for (let number = f.line - 2; number <= Math.max(last, f.line) + 2; ++number) {
      const content = lines[String(number)];
      if (content === undefined) continue;
      const lineNode = make('span', { class: number >= f.line && number <= last ? 'at' : 'near' });
      lineNode.appendChild(make('span', { class: 'number' }, String(number)));
      const textNode = make('span', { class: 'text' });
      if (f.column !== null && number >= f.line && number <= last) {
        const from = number === f.line ? characterAt(content, f.column) : 0;
        const to = number === last ? characterAt(content, f.endColumn) : content.length;
        textNode.append(content.slice(0, from), make('mark', null, content.slice(from, Math.max(from, to))), content.slice(Math.max(from, to)));
      } else {
        textNode.textContent = content;
      }
      lineNode.appendChild(textNode);
      lineNode.appendChild(document.createTextNode('\n'));
      pre.appendChild(lineNode);
    }
    return pre;
  }

  function eventButton(id) {
    const event = data.events[String(id)];
    const button = make('button', { type: 'button', 'data-event': id }, String(id) + (event && event.name ? ' ' + event.name : ''));
    button.addEventListener('click', (click) => {
      click.stopPropagation();
      setEventFilter(id);
    });
    return button;
  }

  function eventLinks(id) {
    const box = make('div', { class: 'links' });
    const out = [];
    const into = [];
    for (const [from, to, kind] of data.edges) {
      if (from === id) out.push([to, kind]);
      if (to === id) into.push([from, kind]);
    }
    for (const [title, list, className] of [
      [text.triggers, out, 'triggers'],
      [text.triggeredBy, into, 'triggered-by'],
    ]) {
      const line = make('p', { class: className });
      line.appendChild(document.createTextNode(title + ': '));
      if (list.length === 0) line.appendChild(document.createTextNode(text.none));
      for (const [other, kind] of list) {
        line.appendChild(eventButton(other));
        line.appendChild(document.createTextNode('(' + (text.edge[kind] || kind) + ') '));
      }
      box.appendChild(line);
    }
    const show = make('button', { type: 'button', class: 'link' }, text.showGraph);
    show.addEventListener('click', () => {
      graphInput.value = String(id);
      drawGraph();
      graphPanel.scrollIntoView();
    });
    box.appendChild(show);
    return box;
  }

  function ruleHelp(id) {
    const rule = data.rules[id];
    const box = make('div', { class: 'rule-help' });
    if (!rule) return box;
    box.appendChild(make('h3', null, id + ' ' + rule.name + ': ' + rule.title));
    box.appendChild(make('p', null, text.help + ': ' + rule.help));
    if (rule.wrong !== undefined) {
      const examples = make('div', { class: 'examples' });
      for (const [label, example] of [
        [text.wrong, rule.wrong],
        [text.right, rule.right],
      ]) {
        const part = make('div');
        part.appendChild(make('strong', null, label + (rule.file ? ' (' + rule.file + ')' : '')));
        part.appendChild(make('pre', null, example));
        examples.appendChild(part);
      }
      box.appendChild(examples);
    }
    if (typeof rule.url === 'string' && /^https?:\/\//.test(rule.url)) {
      const link = make('a', { href: rule.url, rel: 'noopener noreferrer', target: '_blank' }, text.rulesDocument);
      box.appendChild(link);
    }
    return box;
  }

  // ---- graph ----
  const graphPanel = make('section', { id: 'graph-panel' });
  graphPanel.appendChild(make('h2', null, text.graph));
  const controls = make('div', { class: 'controls' });
  const graphInput = make('input', { id: 'graph-event', type: 'number', 'aria-label': text.graphEvent, placeholder: text.graphEvent });
  const depthSelect = make('select', { id: 'graph-depth', 'aria-label': text.depth });
  depthSelect.append(option('1', text.depth + ' 1'), option('2', text.depth + ' 2'));
  depthSelect.value = '2';
  const drawButton = make('button', { type: 'button' }, text.draw);
  const graphNote = make('span', { class: 'note' });
  controls.append(graphInput, depthSelect, drawButton, graphNote);
  const graphSvg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  graphSvg.setAttribute('id', 'graph');
  graphSvg.setAttribute('width', '0');
  graphSvg.setAttribute('height', '0');
  graphPanel.append(controls, graphSvg);
  app.appendChild(graphPanel);

  function drawGraph() {
    const id = graphInput.value.trim();
    graphNote.textContent = '';
    if (!/^-?\d+$/.test(id)) return;
    if (!(id in data.events) && !data.edges.some((edge) => String(edge[1]) === id)) {
      graphNote.textContent = text.unknownEvent;
    }
    window.evcheckGraph.draw(graphSvg, data, Number(id), Number(depthSelect.value), (node) => {
      setEventFilter(node);
      filters.scrollIntoView();
    });
  }
  drawButton.addEventListener('click', drawGraph);
  graphInput.addEventListener('keydown', (key) => {
    if (key.key === 'Enter') drawGraph();
  });
  depthSelect.addEventListener('change', () => {
    if (graphInput.value) drawGraph();
  });

  update();
})();
