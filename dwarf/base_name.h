// The name of a file without its directory. The tables record paths as the compiler was given
// them, with '/' or '\' between the parts depending on the system the program was built on; both
// count, so that one program's paths read the same on every system. Used where the reader matches
// a unit's rows to its own file and where a report shows a source file.
#pragma once

#include <string_view>

namespace dwarf {

// The part after the last separator; the whole path when it has none. Cut with remove_prefix,
// never substr: substr can throw, and the program is built without the library that throws.
constexpr std::string_view BaseName(std::string_view path) {
  const auto separator = path.find_last_of("/\\");
  if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
  return path;
}

}  // namespace dwarf
