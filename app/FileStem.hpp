#pragma once
// The stem of a file name, for the names the save dialogs propose.

#include <string>

namespace kelvane {

/// A file name without its last extension; a name whose only point leads it stays whole.
inline std::string FileStem(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace kelvane
