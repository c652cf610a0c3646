// The extension: starts `evcheck --lsp` for the mod that the workspace folder
// holds and hands it the event files and the mod's tables. The language
// client it creates lives until the extension is deactivated or a change of
// `evcheck.path` replaces it.
'use strict';

const vscode = require('vscode');
const fs = require('fs');
const { LanguageClient } = require('vscode-languageclient/node');
const { programPath, serverOptions, fileEncodingFor } = require('./lib/settings');

const languages = ['evcheck-events', 'evcheck-table'];
let client;
let watcher; // the mod's files, watched for changes on disk for every client

function settings() {
  const config = vscode.workspace.getConfiguration('evcheck');
  return {
    path: config.get('path'),
    ...serverOptions(config.get('encoding'), config.get('debounceMs')),
  };
}

// The bundled Linux program must be executable; a package unpacked without
// its file modes would leave it plain.
function ensureExecutable(file) {
  if (process.platform === 'win32' || !file.startsWith(__dirname)) return;
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch {
    fs.chmodSync(file, 0o755);
  }
}

function createClient(command) {
  const current = settings();
  const run = { command, args: ['--lsp'] };
  return new LanguageClient('evcheck', 'evcheck', { run, debug: run }, {
    documentSelector: languages.map((language) => ({ scheme: 'file', language })),
    initializationOptions: { encoding: current.encoding, debounceMs: current.debounceMs },
    synchronize: {
      configurationSection: 'evcheck',
      fileEvents: watcher,
    },
  });
}

// The editor must read the files in the code page the server encodes them
// back to, or every non-ASCII character would come back as another byte.
async function checkFileEncoding() {
  const wanted = fileEncodingFor(settings().encoding);
  const differing = languages.filter((languageId) =>
    vscode.workspace.getConfiguration('files', { languageId }).get('encoding') !== wanted);
  if (differing.length === 0) return;
  const answer = await vscode.window.showWarningMessage(
    `evcheck decodes the mod as ${settings().encoding}, but the editor reads its files as another encoding.`,
    `Read them as ${wanted}`);
  if (!answer) return;
  const target = vscode.workspace.workspaceFolders
    ? vscode.ConfigurationTarget.Workspace : vscode.ConfigurationTarget.Global;
  for (const languageId of differing) {
    await vscode.workspace.getConfiguration('files', { languageId })
      .update('encoding', wanted, target, true);
  }
}

// Stops the server that runs, if any, and starts one with the settings as
// they are now. A program that cannot be started is shown, and the command
// can start it again once the setting is mended.
async function restart() {
  const previous = client;
  client = undefined;
  if (previous) await previous.stop().catch(() => {});
  const command = programPath(settings().path, __dirname, process.platform, process.arch);
  try {
    ensureExecutable(command);
    const next = createClient(command);
    await next.start();
    client = next;
  } catch (error) {
    vscode.window.showErrorMessage(`evcheck: could not start "${command} --lsp": ${error.message}`);
  }
}

async function activate(context) {
  watcher = vscode.workspace.createFileSystemWatcher('**/*.{txt,csv,toml,TXT,CSV,TOML}');
  context.subscriptions.push(
    watcher,
    vscode.commands.registerCommand('evcheck.restart', restart),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('evcheck.path')) restart();
      if (event.affectsConfiguration('evcheck.encoding')) checkFileEncoding();
    }));
  checkFileEncoding();
  await restart();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
