// Before the module starts, in Node.js and in the page alike.
//
// A walk shows up to 257 frames: the engine must list more than that for a trap.
Error.stackTraceLimit = Math.max(Error.stackTraceLimit || 0, 400);

// The exception code of a WebAssembly trap, as the program's fault table names faults; null for
// anything else (the runtime's own aborts among them), which ends the run as the embedder would.
function cerchioTrapCode(error) {
  if (error instanceof RangeError && /call stack/i.test(error.message)) return 0xC00000FD;  // stack overflow
  if (typeof WebAssembly == 'undefined' || !(error instanceof WebAssembly.RuntimeError)) return null;
  switch (error.message) {
    case 'divide by zero':
    case 'remainder by zero':
      return 0xC0000094;  // integer divide by zero
    case 'divide result unrepresentable':
      return 0xC0000095;  // integer overflow
    case 'memory access out of bounds':
    case 'table index is out of bounds':
    case 'null function or function signature mismatch':
      return 0xC0000005;  // access violation
    case 'unreachable':
      return 0xC000001D;  // illegal instruction
  }
  return null;
}

// Every exception that leaves the module's code ends here (emscripten's handleException). A trap
// leaves the module's memory as it was: the frames of the trap are kept, the module's own stack
// pointer goes back to where main's caller had it (the frames above are gone), and the stop runs
// as it does after a processor fault, ending with the embedder's exit. Anything else is the host's.
Module['quit'] = function(status, toThrow) {
  var code = cerchioTrapCode(toThrow);
  if (code !== null && Module['cerchioEnterStop'] && Module['cerchioEnterStop'](code, toThrow)) return;
  Module['cerchioHostQuit'](status, toThrow);
};
