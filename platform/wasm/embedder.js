// The embedder's side of the platform layer that Node.js and the page share: the wasm frames on
// the engine's stack, the trap caught and entered into the program's stop, and the module's own bytes.
mergeInto(LibraryManager.library, {
  // Where main's caller stands (its function's index), the stack pointer of the module's own
  // stack in memory at that point, and the wasm frames of the trap being entered into the stop.
  $cerchioRun: { entry: null, stackPointer: 0, trapFrames: null, stops: 0 },

  // The engine lists each wasm frame as "...wasm-function[<index>]:0x<offset in the file>".
  $cerchioWasmFrames: function(stack) {
    var frames = [];
    var lines = String(stack || '').split('\n');
    for (var i = 0; i < lines.length; i++) {
      var match = /wasm-function\[(\d+)\]:0x([0-9a-fA-F]+)/.exec(lines[i]);
      if (match) frames.push({ fn: +match[1], position: parseInt(match[2], 16) });
    }
    return frames;
  },

  $cerchioPutFrames__deps: ['$cerchioRun'],
  $cerchioPutFrames: function(frames, skip, positions, max, reached) {
    var n = 0, hit = 0;
    for (var i = skip; i < frames.length && n < max; i++) {
      HEAPU32[(positions >> 2) + n] = frames[i].position;
      n++;
      if (cerchioRun.entry !== null && frames[i].fn === cerchioRun.entry) { hit = 1; break; }
    }
    HEAP32[reached >> 2] = hit;
    return n;
  },

  // From here on a trap can be entered into the stop (platform/wasm/embedder_pre.js calls this):
  // the trap's frames are kept for the walk, the module's own stack pointer goes back to where
  // main's caller had it (the frames above are gone), and the stop runs to the embedder's exit. A
  // trap inside the stop enters it again, as a fault inside the stop does elsewhere, a few times.
  cerchio_host_mark_entry__deps: ['$cerchioRun', '$cerchioWasmFrames'],
  cerchio_host_mark_entry: function() {
    var frames = cerchioWasmFrames(new Error().stack);
    cerchioRun.entry = frames.length > 0 ? frames[0].fn : null;
    cerchioRun.stackPointer = stackSave();
    Module['cerchioEnterStop'] = function(code, error) {
      if (cerchioRun.stops >= 4) return false;
      cerchioRun.stops++;
      cerchioRun.trapFrames = cerchioWasmFrames(error && error.stack);
      stackRestore(cerchioRun.stackPointer);
      try {
        Module['_cerchio_wasm_trap'](code);
      } catch (next) {
        if (Module['cerchioIsExit'] && Module['cerchioIsExit'](next)) return true;
        var nextCode = cerchioTrapCode(next);
        if (nextCode !== null) return Module['cerchioEnterStop'](nextCode, next);
        throw next;
      }
      return true;
    };
  },

  cerchio_host_frames__deps: ['$cerchioWasmFrames', '$cerchioPutFrames'],
  cerchio_host_frames: function(positions, max, skip, reached) {
    return cerchioPutFrames(cerchioWasmFrames(new Error().stack), skip, positions, max, reached);
  },

  cerchio_host_trap_frames__deps: ['$cerchioRun', '$cerchioPutFrames'],
  cerchio_host_trap_frames: function(positions, max, reached) {
    return cerchioPutFrames(cerchioRun.trapFrames || [], 0, positions, max, reached);
  },

  // The module's own bytes, the ones it was started from: the page fetched them, and under Node.js
  // platform/wasm/node_pre.js read them.
  cerchio_host_module_size: function() { return wasmBinary ? wasmBinary.byteLength : 0; },
  cerchio_host_module_copy: function(to) { HEAPU8.set(new Uint8Array(wasmBinary), to); },
});
