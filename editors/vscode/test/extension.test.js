'use strict';

// The extension loaded with stand-ins for VS Code and its language client:
// what it starts, with which options, and what the manifest declares for it.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const Module = require('module');
const path = require('path');

const root = path.join(__dirname, '..');
const manifest = JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'));

function loadExtension(config) {
  const clients = [];
  const listeners = [];
  const warnings = [];
  const vscode = {
    workspace: {
      getConfiguration: (section, scope) => ({
        get: (key) => config[scope ? `[${scope.languageId}].${section}.${key}` : `${section}.${key}`],
        update: async () => {},
      }),
      createFileSystemWatcher: (glob) => ({ glob, dispose() {} }),
      onDidChangeConfiguration: (listener) => { listeners.push(listener); return { dispose() {} }; },
      workspaceFolders: [],
    },
    window: {
      showWarningMessage: async (text) => { warnings.push(text); },
      showErrorMessage: async (text) => { warnings.push(text); },
    },
    commands: { registerCommand: () => ({ dispose() {} }) },
    ConfigurationTarget: { Global: 1, Workspace: 2 },
  };
  class LanguageClient {
    constructor(id, name, serverOptions, clientOptions) {
      Object.assign(this, { id, serverOptions, clientOptions, started: 0, stopped: 0 });
      clients.push(this);
    }
    async start() {
      this.started++;
      if (this.serverOptions.run.command === '/missing') throw new Error('spawn ENOENT');
    }
    async stop() { this.stopped++; }
  }
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return vscode;
    if (request === 'vscode-languageclient/node') return { LanguageClient };
    return load.call(this, request, ...rest);
  };
  try {
    delete require.cache[require.resolve('../extension')];
    return { extension: require('../extension'), clients, listeners, warnings };
  } finally {
    Module._load = load;
  }
}

const defaults = {
  'evcheck.path': '/usr/local/bin/evcheck',
  'evcheck.encoding': '1251',
  'evcheck.debounceMs': 0,
  '[evcheck-events].files.encoding': 'windows1251',
  '[evcheck-table].files.encoding': 'windows1251',
};

test('starts the program as a language server with the settings as options', async () => {
  const { extension, clients, warnings } = loadExtension(defaults);
  await extension.activate({ subscriptions: [] });
  assert.strictEqual(clients.length, 1);
  const [client] = clients;
  assert.deepStrictEqual(client.serverOptions.run, { command: '/usr/local/bin/evcheck', args: ['--lsp'] });
  assert.deepStrictEqual(client.clientOptions.initializationOptions, { encoding: '1251', debounceMs: 0 });
  assert.strictEqual(client.clientOptions.synchronize.configurationSection, 'evcheck');
  assert.deepStrictEqual(client.clientOptions.documentSelector.map((filter) => filter.language),
    manifest.contributes.languages.map((language) => language.id));
  assert.strictEqual(client.started, 1);
  assert.deepStrictEqual(warnings, []);
});

test('a new program path restarts the server; the editor reading another encoding is told', async () => {
  const config = { ...defaults, '[evcheck-table].files.encoding': 'utf8' };
  const { extension, clients, listeners, warnings } = loadExtension(config);
  await extension.activate({ subscriptions: [] });
  assert.match(warnings.join('\n'), /1251/);
  config['evcheck.path'] = '/opt/evcheck';
  for (const listener of listeners) listener({ affectsConfiguration: (key) => key === 'evcheck.path' });
  await new Promise((resolve) => setImmediate(resolve));
  assert.strictEqual(clients.length, 2);
  assert.strictEqual(clients[0].stopped, 1);
  assert.strictEqual(clients[1].serverOptions.run.command, '/opt/evcheck');
  assert.strictEqual(clients[1].started, 1);
  await extension.deactivate();
  assert.strictEqual(clients[1].stopped, 1);
});

test('a program that cannot be started is shown, and the extension stays up', async () => {
  const { extension, clients, warnings } = loadExtension({ ...defaults, 'evcheck.path': '/missing' });
  await extension.activate({ subscriptions: [] });
  assert.strictEqual(clients.length, 1);
  assert.match(warnings.join('\n'), /could not start "\/missing --lsp": spawn ENOENT/);
  assert.strictEqual(await extension.deactivate(), undefined);
});

test('the manifest: the encodings the code knows, each language read as the game files are', () => {
  const { encodings } = require('../lib/settings');
  const properties = manifest.contributes.configuration.properties;
  assert.deepStrictEqual(properties['evcheck.encoding'].enum, encodings);
  assert.strictEqual(properties['evcheck.path'].scope, 'machine');
  for (const { id } of manifest.contributes.languages) {
    assert.strictEqual(manifest.contributes.configurationDefaults[`[${id}]`]['files.encoding'], 'windows1252');
  }
  assert.ok(fs.existsSync(path.join(root, manifest.main)), manifest.main);
  const declared = [...manifest.contributes.grammars.map((grammar) => grammar.path),
    ...manifest.contributes.languages.filter((language) => language.configuration)
      .map((language) => language.configuration)];
  for (const file of declared) JSON.parse(fs.readFileSync(path.join(root, file), 'utf8'));
});
