// The include rules between the folders: lower layers never include higher ones, and the
// logic never includes Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelvane {
namespace {

/// "path:line: #include ..." for every include under `folder` that names one of `banned`
/// (a folder prefix such as "app/", or "<Q" for Qt's headers). Paths under `except` are skipped.
std::vector<std::string> Includes(const std::string& folder, const std::vector<std::string>& banned,
                                  const std::string& except = {}) {
  namespace fs = std::filesystem;
  const fs::path root(KELVANE_SOURCE_DIR);
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    if (!except.empty() && name.starts_with(except)) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (!line.starts_with("#include")) continue;
      for (const std::string& b : banned) {
        const std::string quoted = b[0] == '<' ? b : '"' + b;
        if (line.find(quoted) != std::string::npos)
          found.push_back(name + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

TEST(Layering, TheToolkitAndTheCommandLineNeverIncludeTheWindows) {
  EXPECT_EQ(Includes("ui", {"app/", "cli/"}), std::vector<std::string>());
  EXPECT_EQ(Includes("cli", {"app/", "ui/"}), std::vector<std::string>());
}

TEST(Layering, TheLogicIncludesNeitherHigherLayersNorQt) {
  const std::vector<std::string> higher = {"app/", "ui/", "cli/", "<Q"};
  for (const char* folder : {"text", "geometry", "control", "road", "stakes", "view"})
    EXPECT_EQ(Includes(folder, higher), std::vector<std::string>()) << folder;
  // The LandXML streams alone use Qt Core.
  EXPECT_EQ(Includes("exchange", higher, "exchange/xml/"), std::vector<std::string>());
}

}  // namespace
}  // namespace kelvane
