// Under Node.js. The module's file, beside this program and named as it is, is read once, here:
// the loader starts the module from these bytes (and so never tries Node's fetch, which cannot
// load a file path), and the start-up copies them for the report's source positions.
Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
// A run that is not a trap ends as Node ends on an uncaught exception, with its message.
Module['cerchioHostQuit'] = function(status, toThrow) {
  if (toThrow && !(toThrow instanceof ExitStatus)) process.stderr.write(String(toThrow && toThrow.stack || toThrow) + '\n');
  process.exit(status);
};
