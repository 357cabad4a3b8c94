// The window program's command line, and the file it names opened at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/StakeDialog.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using Action = CommandLine::Action;

// The arguments come without the program name, so an empty list means a plain run. The first of
// --version and --help decides, "--" lets a file name begin with a dash, and a usage error leaves
// the file empty even when one was named.
TEST(CommandLine, ReadsHelpVersionAndOneFile) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string file;
  } const cases[] = {
      {{}, Action::Run, ""},
      {{"road.kvd"}, Action::Run, "road.kvd"},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--version", "--help"}, Action::Version, ""},
      {{"road.kvd", "--help"}, Action::Help, "road.kvd"},
      {{"--", "-odd.kvd"}, Action::Run, "-odd.kvd"},
      {{"-"}, Action::Run, "-"},
      {{"--verbose"}, Action::Usage, ""},
      {{"-x", "road.kvd"}, Action::Usage, ""},
      {{"a.kvd", "b.kvd"}, Action::Usage, ""},
      {{""}, Action::Usage, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets tell no arguments, shown as nothing, from one empty argument, shown as [].
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    // An error text must be there for a usage error and absent for the other actions.
    EXPECT_EQ(line.error.empty(), c.action != Action::Usage);
  }
}

TEST(CommandLine, HelpAndVersionTexts) {
  EXPECT_EQ(VersionText(), std::string("kelvane ") + KELVANE_VERSION + "\n");
  const std::string help = HelpText();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(help.rfind("usage: kelvane [FILE.kvd]\n", 0), 0u);
  EXPECT_NE(help.find("--version"), std::string::npos);
  EXPECT_EQ(help.back(), '\n');
}

// The base class supplies toolkit and window, and is built before dialog, which needs the toolkit.
struct OpenAtStart : testing::MainWindowFixture, ::testing::Test {
  testing::TempFolder temp;
  StakeDialog dialog{toolkit};
};

TEST_F(OpenAtStart, LoadsTheFileAsOpenCreateWould) {
  const std::filesystem::path file = temp / "road.kvd";
  std::filesystem::copy_file(std::filesystem::path(KELVANE_SOURCE_DIR) / "examples/sample-road.kvd",
                             file);
  // Called before the dialog has a window, so the file can be shown only once onInitDialog runs.
  dialog.openAtStart({file, "road.kvd", 1});
  dialog.onInitDialog(window);
  EXPECT_TRUE(toolkit.fileRequests.empty());  // no file dialog
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(window.text(ID_FILE_NAME), "road.kvd");
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "6");
  // Six records and the header row.
  EXPECT_EQ(window.rowCount(ID_CONTROL_LIST), 7);
  EXPECT_TRUE(window.isEnabled(ID_SAVE_CONTROL));
  EXPECT_EQ(dialog.controlSaved, 1);
  EXPECT_EQ(dialog.controlPath, file);
}

TEST_F(OpenAtStart, AMissingFileIsOfferedForCreation) {
  // Cancel must be tried first: both turns share one folder, and OK creates new.kvd, which would
  // then be found and no question asked.
  for (int answer : {ui::IDCANCEL, ui::IDOK}) {
    SCOPED_TRACE(answer);
    testing::FakeToolkit kit;
    testing::FakeWindow w{*ui::FindDialog(ui::MAIN_DIALOG)};
    StakeDialog d{kit};
    // Queued before onInitDialog, because the question is put during that call.
    kit.answers.push_back(answer);
    d.openAtStart({temp / "new", "new", 1});
    d.onInitDialog(w);
    EXPECT_EQ(kit.messages(), std::vector<std::string>{"该文件不存在，是否创建？"});
    EXPECT_EQ(std::filesystem::exists(temp / "new.kvd"), answer == ui::IDOK);
    EXPECT_EQ(w.text(ID_FILE_NAME), answer == ui::IDOK ? "new.kvd" : "");
  }
}

}  // namespace
}  // namespace kelvane
