// In the page: the end of a run is a thrown signal that ends the module's call, never an error.
Module['cerchioExitSignal'] = { cerchioExit: true };
Module['cerchioIsExit'] = function(error) { return error === Module['cerchioExitSignal']; };
// emscripten's own end of main's first call, which a read that waits leaves through Asyncify, is
// thrown back to emscripten as it would be without this.
Module['cerchioHostQuit'] = function(status, toThrow) {
  if (Module['cerchioIsExit'](toThrow)) return;
  if (toThrow instanceof ExitStatus) throw toThrow;
  Module['cerchioConsole'].fail(toThrow);
};
