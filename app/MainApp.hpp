#pragma once
// Start-up: the main window runs modally once; when it ends, the program ends.

#include "ui/Toolkit.hpp"

namespace kelvane {

class MainApp {
 public:
  /// Constructs the main window, runs it modally and returns when it closes. A `start` with a
  /// path is opened once the window is up, as "打开/创建" would open it.
  static int run(ui::Toolkit& toolkit, const ui::FileChoice& start = {});
};

}  // namespace kelvane
