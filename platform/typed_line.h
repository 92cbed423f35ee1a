// A console hands over a typed line with CR LF at its end, so that an empty line is a line end of
// two bytes like any other. A terminal on Linux (and Node.js's, and the page's) ends it with LF
// alone; the CR is put back in front of it. Only a read that stopped short at a bare LF can be a
// typed line, so only such a read asks whether the handle is a terminal; the rare typed line that
// fills the whole buffer keeps its LF, which ends a line just as well.
#pragma once

#include <cstdint>

namespace platform {

template <typename IsTerminal>
void EndTypedLineWithCrLf(IsTerminal is_terminal, char* bytes, std::uint32_t size, std::uint32_t& got) {
  if (got == 0 || got >= size || bytes[got - 1] != '\n' || (got > 1 && bytes[got - 2] == '\r')) return;
  if (!is_terminal()) return;
  bytes[got - 1] = '\r';
  bytes[got++] = '\n';
}

}  // namespace platform
