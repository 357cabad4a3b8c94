#pragma once
// Start-up: the main window runs modally once; when it ends, the program ends.

#include "ui/Toolkit.hpp"

namespace kelvane {

class MainApp {
 public:
  /// Constructs the main window, runs it modally and returns when it closes.
  static int run(ui::Toolkit& toolkit);
};

}  // namespace kelvane
