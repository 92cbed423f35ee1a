// The embedder's side of the platform layer under Node.js: the process's own descriptors, read
// and written synchronously, their failures as the console platform's error numbers, and the exit
// status as the process's.
mergeInto(LibraryManager.library, {
  $cerchioNode: {
    fs: null,
    // errno names to the console platform's numbers, as the Linux program maps them.
    error: function(code, writing) {
      switch (code) {
        case 'EBADF': return 6;
        case 'EACCES': case 'EPERM': case 'EISDIR': return 5;
        case 'ENOSPC': return 112;
        case 'EPIPE': return writing ? 232 : 109;
        case 'EIO': return writing ? 29 : 30;
        case 'EINVAL': return 87;
      }
      return 31;
    },
    // A descriptor left non-blocking by whoever shares it answers EAGAIN: wait a little, again.
    pause: function() { Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5); },
  },
  $cerchioFs__deps: ['$cerchioNode'],
  $cerchioFs: function() { return cerchioNode.fs || (cerchioNode.fs = require('fs')); },

  cerchio_host_file_type__deps: ['$cerchioFs'],
  cerchio_host_file_type: function(fd) {
    var st;
    try { st = cerchioFs().fstatSync(fd); } catch (e) { return 0; }
    if (st.isCharacterDevice()) return 2;
    if (st.isFile()) return 1;
    if (st.isFIFO() || st.isSocket()) return 3;
    return 0;
  },

  cerchio_host_read__deps: ['$cerchioFs', '$cerchioNode'],
  cerchio_host_read: function(fd, buffer, size) {
    for (;;) {
      try {
        return cerchioFs().readSync(fd, HEAPU8, buffer, size, null);
      } catch (e) {
        if (e.code === 'EAGAIN') { cerchioNode.pause(); continue; }
        if (e.code === 'EINTR') continue;
        if (e.code === 'EOF') return 0;
        return -cerchioNode.error(e.code, false);
      }
    }
  },

  cerchio_host_write__deps: ['$cerchioFs', '$cerchioNode'],
  cerchio_host_write: function(fd, buffer, size, written) {
    var done = 0;
    while (done < size) {
      try {
        done += cerchioFs().writeSync(fd, HEAPU8, buffer + done, size - done);
      } catch (e) {
        if (e.code === 'EAGAIN') { cerchioNode.pause(); continue; }
        if (e.code === 'EINTR') continue;
        HEAPU32[written >> 2] = done;
        return cerchioNode.error(e.code, true);
      }
    }
    HEAPU32[written >> 2] = done;
    return 0;
  },

  cerchio_host_close__deps: ['$cerchioFs', '$cerchioNode'],
  cerchio_host_close: function(fd) {
    try { cerchioFs().closeSync(fd); return 0; } catch (e) { return cerchioNode.error(e.code, false); }
  },

  cerchio_host_exit: function(status) { process.exit(status); },
});
