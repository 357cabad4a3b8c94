// kelvane-cli stakes and stake: exit statuses, messages, and output that is byte for byte what
// the window shows and writes.
#include "cli/Cli.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "exchange/PointList.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::MainWindowFixture;

using Ran = testing::CliRun;
using testing::RunCli;

// A UTF-8 line of the program's GBK message.
std::string Said(const char* gbk) {
  // Tests compare the whole of standard error with this, so the final line feed is part of the
  // check.
  return GbkToUtf8(gbk) + "\n";
}

// Straight, transition, arc, transition, out of row order.
const std::vector<std::string> RECORDS = {
    ControlRecord::compose("200", "圆曲线", "500", "1199.900", "1003.331"),
    ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
    ControlRecord::compose("100", "缓和曲线", "∞", "1100", "1000"),
    ControlRecord::compose("300", "缓和曲线", "500", "1297.0", "1020"),
    ControlRecord::compose("400", "终点", "∞", "1390", "1055"),
};

// Puts the same records before both programs: a control file on disk for the command line, and the
// rows of a fake window driven through StakeDialog. A test computes in the window, runs the
// command with matching options and compares the results.
class CliStakes : public ::testing::Test {
 protected:
  CliStakes() {
    // The file must be written before it is read back below. Filling the window from the parsed
    // file, not from RECORDS, makes both sides start from the same bytes.
    SaveText(control, ComposeControlFile(0, RECORDS));
    // This comes before the rows are added because it puts the header in row 0. Rows appended with
    // -1 then start at row 1, so RECORDS[2] is row 3, the number an error message uses.
    dialog.onInitDialog(f.window);
    for (const std::string& r : ParseControlFile(testing::ReadFileBytes(control)))
      f.window.insertRow(ID_CONTROL_LIST, -1, r);
  }
  // Binary mode keeps each CR LF as given, and an existing file is emptied first.
  static void SaveText(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  // The window's result list as a list file: every row and CR LF.
  std::string windowList() const {
    // Row 0 is the list's header, so the header is the first line here too. The text stays in GBK.
    std::string out;
    for (const std::string& row : f.window.rows(ID_RESULT_LIST)) out += row + "\r\n";
    return out;
  }
  // Switches the window from coordinates to setting-out and supplies the station and orientation
  // points. Nothing switches it back, so coordinate checks must come before this call. The points
  // must match the --station and --orientation arguments of the run being compared.
  void windowSettingOut() {
    f.window.setChecked(ID_COORDINATES_MODE, false);
    f.window.setChecked(ID_SETTING_OUT_MODE, true);
    dialog.onCommand(ID_SETTING_OUT_MODE);
    AnswerStation(f.toolkit, "测站1", "1150", "900", "O", "1400", "900");
  }
  // Lines 1 and 3 onward of an export; line 2 holds the time of writing.
  static std::string WithoutDate(const std::string& file) {
    // The file must hold at least two CR LF. For A, CR LF, B, CR LF, C, first is 1 and second is
    // 4, so the result is A, CR LF, C.
    const std::size_t first = file.find("\r\n");
    const std::size_t second = file.find("\r\n", first + 2);
    return file.substr(0, first + 2) + file.substr(second + 2);
  }

  // Members are built in this order and destroyed in reverse: control needs dir, and dialog is
  // built on the toolkit inside f, so it must go before f does.
  testing::TempFolder dir;
  const std::filesystem::path control = dir / "road.kvd";
  MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
};

// The test creates none of the control files it names, yet expects EXIT_USAGE and not
// EXIT_REFUSED: arguments are judged before a file is opened.
TEST(Cli, HelpVersionAndUsage) {
  struct Case {
    cli::Args args;
    int status;
    bool onOut;        // the text is on standard output, else on standard error
    const char* text;  // the text contains this
  } cases[] = {
      {{"--help"}, cli::EXIT_OK, true, "kelvane-cli stakes FILE.kvd --from K"},
      {{"--help"}, cli::EXIT_OK, true, "kelvane-cli stake FILE.kvd --at K"},
      {{"--version"}, cli::EXIT_OK, true, "kelvane-cli 1.1\n"},
      {{}, cli::EXIT_USAGE, false, "usage: kelvane-cli COMMAND"},
      {{"stakez"}, cli::EXIT_USAGE, false, "unknown command 'stakez'"},
      {{"stakes", "a.kvd", "--from", "0", "--to", "1"}, cli::EXIT_USAGE, false, "missing --step"},
      {{"stakes", "--from", "0", "--to", "1", "--step", "1"},
       cli::EXIT_USAGE,
       false,
       "no control file"},
      {{"stakes", "a.kvd", "b.kvd", "--from", "0", "--to", "1", "--step", "1"},
       cli::EXIT_USAGE,
       false,
       "more than one control file"},
      {{"stakes", "a.kvd", "--from", "0", "--to", "1", "--step"},
       cli::EXIT_USAGE,
       false,
       "option '--step' needs a value"},
      {{"stakes", "a.kvd", "--from", "0", "--to", "1", "--step", "1", "--at", "3"},
       cli::EXIT_USAGE,
       false,
       "unknown option '--at'"},
      {{"stake", "a.kvd", "--at", "1", "--at", "2"}, cli::EXIT_USAGE, false, "given twice"},
      {{"stake", "a.kvd", "--at", "1", "--station", "S,0,0"},
       cli::EXIT_USAGE,
       false,
       "--station and --orientation go together"},
      {{"stake", "a.kvd", "--at", "1", "--format", "dwg"},
       cli::EXIT_USAGE,
       false,
       "unknown format 'dwg'"},
      {{"stake", "a.kvd", "--at", "1", "--format", "cad"},
       cli::EXIT_USAGE,
       false,
       "usage: kelvane-cli stake FILE.kvd --at K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Ran ran = RunCli(c.args);
    EXPECT_EQ(ran.status, c.status);
    // Both streams are printed on failure, so a text that went to the wrong one can be seen.
    EXPECT_NE((c.onOut ? ran.out : ran.err).find(c.text), std::string::npos) << ran.out << ran.err;
    // Whatever the particular error, the usage text must come with it on standard error.
    if (c.status == cli::EXIT_USAGE) {
      EXPECT_NE(ran.err.find("usage: "), std::string::npos);
    }
  }
}

// Each refusal must give EXIT_REFUSED and one message that ends with the file or option at fault.
// The cases cover unreadable input, too few records, ranges, number and angle syntax, station
// points and output paths.
TEST_F(CliStakes, RefusalsNameWhatTheyAreAbout) {
  const std::string file = control.string();
  const std::string one = (dir / "one.kvd").string();
  const std::string none = (dir / "none.kvd").string();
  const std::string noFolder = (dir / "no" / "out.txt").string();
  // A single record marks a start but no end, so there is no element to compute on.
  SaveText(one, ComposeControlFile(0, {RECORDS[1]}));
  // Some values sit just past a limit: 400.5 lies beyond the last record at 400, a step of 0.00001
  // over 0 to 400 asks for about 40 million stakes, and 90.6000 reads as 90 degrees and 60
  // minutes.
  struct Case {
    cli::Args args;
    std::string message;  // GBK
  } cases[] = {
      {{"stakes", none, "--from", "0", "--to", "1", "--step", "1"}, "无法打开文件: " + none},
      {{"stakes", dir.path().string(), "--from", "0", "--to", "1", "--step", "1"},
       "无法打开文件: " + dir.path().string()},
      {{"stakes", one, "--from", "0", "--to", "1", "--step", "1"},
       "请检查是否打开控制文件: " + one},
      {{"stake", one, "--at", "0"}, "请检查是否打开控制文件: " + one},
      {{"stakes", file, "--from", "-1", "--to", "100", "--step", "10"},
       "输入的桩号超出了范围: --from/--to"},
      {{"stakes", file, "--from", "50", "--to", "40", "--step", "10"},
       "输入的起止桩号无效: --from/--to"},
      {{"stakes", file, "--from", "0", "--to", "400", "--step", "0.00001"},
       "桩数过多，请增大桩间距: --step"},
      {{"stake", file, "--at", "400.5"}, "输入的桩号超出了范围: --at"},
      {{"stakes", file, "--from", "0", "--to", "1e999", "--step", "1"}, "请输入一个数字: --to"},
      {{"stake", file, "--at", "12abc"}, "请输入一个数字: --at"},
      {{"stake", file, "--at", "1", "--offset", "nan"}, "请输入一个数字: --offset"},
      {{"stake", file, "--at", "1", "--deflection", "90.6000"},
       "请输入正确的角度（度.分秒）: --deflection"},
      {{"stake", file, "--at", "1", "--station", "S,0,0", "--orientation", "O,x,1"},
       "请输入一个数字: --orientation"},
      {{"stake", file, "--at", "1", "--station", "S,0,0", "--orientation", "O,0,0"},
       "设站点与定向点不可相同: --station/--orientation"},
      {{"stake", file, "--at", "1", "--station", "S,0,0", "--orientation", "S,1,1"},
       "设站点与定向点不可相同: --station/--orientation"},
      {{"stake", file, "--at", "1", "--station",
        "\xE6\xB5\x8B\xE7\xAB\x99\xE4\xB8\x80\xE5\x8F\xB7\xE7\x82\xB9\xE4\xBD\x8D,0,0",
        "--orientation", "O,1,1"},
       "输入内容过长: --station"},  // six Chinese characters, 12 GBK bytes
      {{"stake", file, "--at", "1", "-o", noFolder}, "文件保存失败: " + noFolder},
      {{"stake", file, "--at", "1", "-o", dir.path().string()},
       "不是普通文件，无法保存: " + dir.path().string()},
      {{"stake", file, "--at", "1", "-o", file}, "输出文件与输入文件相同: " + file},
      {{"stake", file, "--at", "1", "-o", ""}, "请输入文件名: -o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.message));
    const Ran ran = RunCli(c.args);
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    // Equality, not a search, so a second message or a missing option name fails too.
    EXPECT_EQ(ran.err, GbkToUtf8(c.message) + "\n");
  }
  // One case above names the control file as its own output, which would have destroyed the input.
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(control)), RECORDS);  // never written over
}

// Computes the same range in the window and on the command line, first as coordinates and then as
// setting-out, and compares every text form. The window keeps the typed fields through both
// passes.
TEST_F(CliStakes, ListTableAndCadAreWhatTheWindowShowsAndWrites) {
  const cli::Args range = {"stakes",       control.string(), "--from", "0",        "--to",
                           "400",          "--step",         "7.5",    "--offset", "-2.5",
                           "--deflection", "80.3000"};
  f.window.type(ID_START, "0");
  f.window.type(ID_END, "400");
  f.window.type(ID_INTERVAL, "7.5");
  f.window.type(ID_OFFSET, "-2.5");
  f.window.type(ID_DEFLECTION, "80.3000");
  // The coordinates pass must be first, because windowSettingOut leaves the window in the other
  // mode.
  for (bool settingOut : {false, true}) {
    SCOPED_TRACE(settingOut);
    cli::Args args = range;
    if (settingOut) {
      windowSettingOut();
      // Arguments are UTF-8, while the window is given its station name in GBK. The literal is
      // split before the digit 1 because a hex escape would otherwise take that digit in.
      args.insert(args.end(), {"--station",
                               "\xE6\xB5\x8B\xE7\xAB\x99"
                               "1,1150,900",
                               "--orientation", "O,1400,900"});
    }
    dialog.onCommand(ID_COMPUTE);
    ASSERT_TRUE(f.toolkit.shown.empty());
    // Stakes at 0, 7.5 and so on up to 397.5 make 54, and the header makes 55. The next step would
    // be 405, so 400 gets no row of its own.
    ASSERT_EQ(f.window.rows(ID_RESULT_LIST).size(), 55u);

    // The list on standard output, UTF-8 with LF.
    Ran ran = RunCli(args);
    EXPECT_EQ(ran.status, cli::EXIT_OK);
    EXPECT_EQ(ran.err, "");
    std::string expected = GbkToUtf8(windowList());
    // Only the CR of each pair is erased, and the loop ends when no CR LF is left.
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    EXPECT_EQ(ran.out, expected);

    // The list in a file, GBK with CR LF.
    cli::Args toFile = args;
    toFile.insert(toFile.end(), {"-o", (dir / "list.txt").string()});
    ran = RunCli(toFile);
    EXPECT_EQ(ran.status, cli::EXIT_OK);
    // With -o the list goes to the file alone, so standard output must stay empty.
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(testing::ReadFileBytes(dir / "list.txt"), windowList());

    // The two export forms, as 保存 writes them with the same name.
    for (int filter : {1, 2}) {
      SCOPED_TRACE(filter);
      const std::string name = filter == 1 ? "结果.txt" : "cad.txt";
      // The window writes to window-1 or window-2 but is told the name the command uses, so the
      // two files do not overwrite each other and a difference in name cannot cause a mismatch.
      f.toolkit.fileChoices.push_back({dir / ("window-" + std::to_string(filter)), name, filter});
      dialog.onCommand(ID_SAVE_RESULTS);
      cli::Args exportArgs = args;
      const std::filesystem::path out =
          dir / (filter == 1 ? "\xE7\xBB\x93\xE6\x9E\x9C.txt" : "cad.txt");
      exportArgs.insert(exportArgs.end(),
                        {"--format", filter == 1 ? "table" : "cad", "-o", out.string()});
      // The command takes the real time, so the second it wrote in is known only to lie between
      // before and after.
      const std::time_t before = std::time(nullptr);
      ran = RunCli(exportArgs);
      const std::time_t after = std::time(nullptr);
      EXPECT_EQ(ran.status, cli::EXIT_OK);
      const std::string written = testing::ReadFileBytes(out);
      // The window's clock is the fake one here, so the date line is left out of this comparison.
      EXPECT_EQ(WithoutDate(written),
                WithoutDate(testing::ReadFileBytes(dir / ("window-" + std::to_string(filter)))));
      // The date line is that of the moment of writing.
      bool dated = false;
      // Saves from the window once for each possible second and looks for a full match, date line
      // included. If before is 100 and after is 101, two files are tried and one must match.
      for (std::time_t t = before; t <= after; ++t) {
        f.toolkit.clock = t;
        // Each save uses up one queued choice, so a new one is needed on every turn.
        f.toolkit.fileChoices.push_back({dir / "dated", name, filter});
        dialog.onCommand(ID_SAVE_RESULTS);
        dated = dated || testing::ReadFileBytes(dir / "dated") == written;
      }
      EXPECT_TRUE(dated) << written.substr(0, 80);
    }
  }
}

// These two forms are compared whole, with no date line cut out, so their bytes must not depend on
// when they are written.
TEST_F(CliStakes, DrawingAndPointListAreWhatTheWindowWrites) {
  const cli::Args range = {"stakes", control.string(), "--from", "0", "--to", "400", "--step", "25"};
  f.window.type(ID_START, "0");
  f.window.type(ID_END, "400");
  f.window.type(ID_INTERVAL, "25");
  dialog.onCommand(ID_COMPUTE);
  ASSERT_TRUE(f.toolkit.shown.empty());
  for (int filter : {DXF_FILTER_INDEX, POINT_LIST_FILTER_INDEX}) {
    SCOPED_TRACE(filter);
    const bool dxf = filter == DXF_FILTER_INDEX;
    const std::filesystem::path window = dir / (dxf ? "window.dxf" : "window.dat");
    f.toolkit.fileChoices.push_back({window, window.filename().string(), filter});
    dialog.onCommand(ID_SAVE_RESULTS);
    cli::Args args = range;
    const std::filesystem::path out = dir / (dxf ? "cli.dxf" : "cli.dat");
    args.insert(args.end(), {"--format", dxf ? "dxf" : "points", "-o", out.string()});
    const Ran ran = RunCli(args);
    EXPECT_EQ(ran.status, cli::EXIT_OK);
    // Without this, two empty files would count as equal.
    EXPECT_FALSE(testing::ReadFileBytes(out).empty());
    EXPECT_EQ(testing::ReadFileBytes(out), testing::ReadFileBytes(window));
  }
  // Setting-out lines hold no coordinates.
  cli::Args args = range;
  // Adding a station turns the same range into setting-out, which a drawing cannot be made from.
  args.insert(args.end(), {"--station", "S,1150,900", "--orientation", "O,1400,900", "--format",
                           "dxf", "-o", (dir / "so.dxf").string()});
  const Ran ran = RunCli(args);
  EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
  EXPECT_EQ(ran.err, GbkToUtf8(cli::Named(POINT_EXPORT_NEEDS_COORDINATES, "--format")) + "\n");
  // The refusal must come without leaving an output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "so.dxf"));
}

TEST_F(CliStakes, AddedStakeIsOneLineAfterTheHeader) {
  // The start, a joint between two elements, a point inside the arc from 200 to 300, and the end.
  for (const char* at : {"0", "100", "233.3", "400"}) {
    SCOPED_TRACE(at);
    dialog.onCommand(ID_COORDINATES_MODE);
    f.window.type(ID_STAKE, at);
    f.window.type(ID_OFFSET, "3");
    dialog.onCommand(ID_ADD_STAKE);
    // The list must hold the header and this stake alone, so a stake left from the previous turn
    // would fail here.
    ASSERT_EQ(f.window.rows(ID_RESULT_LIST).size(), 2u);
    const std::filesystem::path out = dir / "stake.txt";
    const Ran ran =
        RunCli({"stake", control.string(), "--at", at, "--offset", "3", "-o", out.string()});
    EXPECT_EQ(ran.status, cli::EXIT_OK);
    EXPECT_EQ(testing::ReadFileBytes(out), windowList());
  }
}

// Separates two outcomes: a warning still gives EXIT_OK and a written line, while an element that
// cannot be computed gives EXIT_REFUSED.
TEST_F(CliStakes, WarningsKeepSuccessAndAnUncomputableElementRefuses) {
  // The station stands on the stake: the azimuth fails, told once, and the line is written.
  Ran ran = RunCli({"stake", control.string(), "--at", "0", "--station", "S,1000,1000",
                    "--orientation", "O,1100,1000"});
  EXPECT_EQ(ran.status, cli::EXIT_OK);
  EXPECT_EQ(ran.err, Said("计算方位角时出错!"));
  // The leading line feed ties the match to the start of a line after the header.
  EXPECT_NE(ran.out.find("\n0.000       "), std::string::npos) << ran.out;

  // A radius of 0 at chainage 200 (row 1) ends the transition that begins at 100 (row 3): the
  // line before it is printed, and a file given with -o stays as it was, in every form.
  std::vector<std::string> broken = RECORDS;
  broken[0] = ControlRecord::compose("200", "圆曲线", "0", "1199.900", "1003.331");
  const std::filesystem::path bad = dir / "bad.kvd";
  SaveText(bad, ComposeControlFile(0, broken));
  // Stake 0 lies on the straight and is computed. Stake 100 is the first on the broken transition,
  // so the run stops there.
  const cli::Args run = {"stakes", bad.string(), "--from", "0", "--to", "400", "--step", "100"};
  ran = RunCli(run);
  EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
  EXPECT_EQ(ran.err, Said("第3行开始的线元无法计算，请检查控制数据!"));
  EXPECT_TRUE(ran.out.starts_with(GbkToUtf8(COORDINATE_HEADER) + "\n0.000 ")) << ran.out;
  EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 2);  // the header and stake 0
  const std::filesystem::path previous = dir / "prev.txt";
  for (const char* format : {"list", "table", "cad", "dxf", "points"}) {
    SCOPED_TRACE(format);
    // Written afresh for each format, so damage done by one cannot be blamed on the next.
    SaveText(previous, "previous result\r\n");
    cli::Args toFile = run;
    toFile.insert(toFile.end(), {"--format", format, "-o", previous.string()});
    ran = RunCli(toFile);
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    EXPECT_EQ(ran.err, Said("第3行开始的线元无法计算，请检查控制数据!"));
    EXPECT_EQ(testing::ReadFileBytes(previous), "previous result\r\n");
    // The three entries are road.kvd, bad.kvd and prev.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);  // no temporary
  }
}

}  // namespace
}  // namespace kelvane
