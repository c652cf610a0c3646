// What the extension derives from its settings without VS Code itself: the
// program to start, the options the server is started with, and the file
// encoding the editor must read the mod's files in. Plain functions of their
// arguments, so that they can be tested under Node alone.
'use strict';

const fs = require('fs');
const path = require('path');

// The program each platform's package carries in bin/ (the package bundles
// the x64 builds).
const bundledNames = { 'linux-x64': 'evcheck', 'win32-x64': 'evcheck.exe' };

// The program to start: the `evcheck.path` setting when it names one, else
// the program bundled for this platform when the package has it, else
// `evcheck` from the PATH.
function programPath(setting, extensionRoot, platform, arch, exists = fs.existsSync) {
  if (typeof setting === 'string' && setting.trim() !== '') return setting.trim();
  const bundled = bundledNames[`${platform}-${arch}`];
  if (bundled) {
    const file = path.join(extensionRoot, 'bin', bundled);
    if (exists(file)) return file;
  }
  return 'evcheck';
}

const encodings = ['1252', '1251', 'utf-8'];

// The server's options from the `evcheck` settings, checked: an encoding the
// server does not know falls back to the game's own code page, a debounce
// that is not a whole number of milliseconds to the server's default.
function serverOptions(encoding, debounceMs) {
  return {
    encoding: encodings.includes(encoding) ? encoding : '1252',
    debounceMs: Number.isInteger(debounceMs) && debounceMs >= 0 ? debounceMs : 150,
  };
}

// VS Code's name (`files.encoding`) for the code page the server decodes with.
const fileEncodings = { '1252': 'windows1252', '1251': 'windows1251', 'utf-8': 'utf8' };

function fileEncodingFor(encoding) {
  return fileEncodings[serverOptions(encoding, 0).encoding];
}

module.exports = { programPath, serverOptions, fileEncodingFor, encodings };
