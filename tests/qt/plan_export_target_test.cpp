// The plan view's picture export onto targets that must stand: devices and FIFOs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QString>
#include <filesystem>

#include "tests/support/TestFiles.hpp"
#include "ui/qt/PlanView.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using ui::qt::PlanView;

TEST(PlanExportTarget, ADeviceIsWrittenInPlaceAndNeverReplaced) {
  testing::TempFolder folder;
  PlanView view;
  view.resize(400, 300);
  const auto path = [&](const char* name) { return QString::fromStdString((folder / name).string()); };
  // A FIFO nobody reads: refused at once, never waited for, never replaced.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(view.exportImage(path("fifo")));
  EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
  if (!testing::MakeMemoryDevice(folder / "null", 3) || !testing::MakeMemoryDevice(folder / "full", 7))
    GTEST_SKIP() << "no permission to make device nodes";
  EXPECT_TRUE(view.exportImage(path("null")));
  EXPECT_FALSE(view.exportImage(path("full")));  // the write error is reported
  EXPECT_TRUE(fs::is_character_file(folder / "null"));
  EXPECT_TRUE(fs::is_character_file(folder / "full"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 3);
}

}  // namespace
}  // namespace kelvane
