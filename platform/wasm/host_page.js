// The embedder's side of the platform layer in the web page: the three standard handles are the
// page's console (web/page.js), a character device as a terminal is; a read waits for the user's
// line through Asyncify, which unwinds the module's stack to the page's event loop and rewinds it
// when the line is there; the exit status goes to the page, which shows it.
mergeInto(LibraryManager.library, {
  cerchio_host_file_type: function(fd) { return fd >= 0 && fd <= 2 ? 2 : 0; },

  cerchio_host_read: function(fd, buffer, size) {
    return Asyncify.handleAsync(function() {
      return Module['cerchioConsole'].read(size).then(function(bytes) {
        HEAPU8.set(bytes, buffer);
        return bytes.length;
      });
    });
  },

  cerchio_host_write: function(fd, buffer, size, written) {
    Module['cerchioConsole'].write(HEAPU8.slice(buffer, buffer + size));
    HEAPU32[written >> 2] = size;
    return 0;
  },

  cerchio_host_close: function(fd) { return 0; },

  // The page has no process to end: it shows the status, and the module's call ends here.
  cerchio_host_exit: function(status) {
    Module['cerchioConsole'].exit(status);
    throw Module['cerchioExitSignal'];
  },
});
