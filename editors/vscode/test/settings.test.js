'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { programPath, serverOptions, fileEncodingFor } = require('../lib/settings');

test('the program: the setting, else the bundled one for the platform, else the PATH', () => {
  const root = path.join('/ext');
  const present = new Set([path.join(root, 'bin', 'evcheck'), path.join(root, 'bin', 'evcheck.exe')]);
  const exists = (file) => present.has(file);
  const none = () => false;
  const cases = [
    ['/opt/evcheck', 'linux', 'x64', exists, '/opt/evcheck'],
    ['  C:\\evcheck.exe ', 'win32', 'x64', exists, 'C:\\evcheck.exe'],
    ['', 'linux', 'x64', exists, path.join(root, 'bin', 'evcheck')],
    [undefined, 'win32', 'x64', exists, path.join(root, 'bin', 'evcheck.exe')],
    ['   ', 'linux', 'x64', none, 'evcheck'],
    ['', 'darwin', 'arm64', exists, 'evcheck'],
    ['', 'linux', 'arm64', exists, 'evcheck'],
  ];
  for (const [setting, platform, arch, lookup, expected] of cases) {
    assert.strictEqual(programPath(setting, root, platform, arch, lookup), expected,
      `${JSON.stringify(setting)} on ${platform}-${arch}`);
  }
});

test('the server options: known values pass, others fall back to the defaults', () => {
  assert.deepStrictEqual(serverOptions('1251', 0), { encoding: '1251', debounceMs: 0 });
  assert.deepStrictEqual(serverOptions('utf-8', 400), { encoding: 'utf-8', debounceMs: 400 });
  for (const [encoding, debounceMs] of [['cp866', -1], [undefined, 1.5], [1252, '150']]) {
    assert.deepStrictEqual(serverOptions(encoding, debounceMs), { encoding: '1252', debounceMs: 150 });
  }
});

test('the file encoding the editor reads the mod with', () => {
  assert.strictEqual(fileEncodingFor('1252'), 'windows1252');
  assert.strictEqual(fileEncodingFor('1251'), 'windows1251');
  assert.strictEqual(fileEncodingFor('utf-8'), 'utf8');
  assert.strictEqual(fileEncodingFor('koi8-r'), 'windows1252');
});
