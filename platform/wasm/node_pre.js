// Under Node.js. Node 20's built-in fetch cannot load a file path, which this emscripten's loader
// would try: a name of this module's own hides it, so the module is read from the file system.
var fetch;
// A run that is not a trap ends as Node ends on an uncaught exception, with its message.
Module['cerchioHostQuit'] = function(status, toThrow) {
  if (toThrow && !(toThrow instanceof ExitStatus)) process.stderr.write(String(toThrow && toThrow.stack || toThrow) + '\n');
  process.exit(status);
};
