// kelvane-cli's outputs: "-o -", failed writes, files that must stand, repeated options and
// points from standard input, for every subcommand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::RunCli;

// The literals in this file are GBK, while messages and terminal text come out as UTF-8.
std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

/// The bytes from the line after the `lines`-th on: what stays when title and date lines
/// (which hold the file's name and the time of writing) are dropped.
std::string After(const std::string& bytes, int lines) {
  std::size_t at = 0;
  // With "a\nb\nc" and 1 line, the break is found at 1, the position moves to 2 and the result is
  // "b\nc". Too few lines give an empty string, and 0 lines the whole text.
  for (int i = 0; i < lines && at != std::string::npos; ++i) {
    at = bytes.find('\n', at);
    // Adding 1 to npos would wrap to 0 and start again from the beginning.
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? std::string() : bytes.substr(at);
}

/// A LandXML file without its moment of writing.
std::string Timeless(const std::string& xml) {
  // The leading whitespace is part of the match, so only whole attributes named date or time are
  // removed, not ones whose names merely end that way.
  return std::regex_replace(xml, std::regex(R"re(\s(date|time)="[^"]*")re"), "");
}

struct CliOutput : ::testing::Test {
  // Runs after the paths below are initialised. Each test gets its own copy of the sample road and
  // a LandXML export of it, so it may overwrite or link them freely.
  CliOutput() {
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "examples/sample-road.kvd", road);
    EXPECT_EQ(RunCli({"export-landxml", road.string(), "-o", xml.string()}).status, cli::EXIT_OK);
  }
  // The extra arguments come last, so a case can end in "-o" and have its value appended later, or
  // repeat an option already given here, such as --from.
  cli::Args stakes(std::initializer_list<std::string> more) const {
    cli::Args args{"stakes", road.string(), "--from", "0", "--to", "690", "--step", "20"};
    args.insert(args.end(), more);
    return args;
  }
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), {}));
  }
  // Must stay the first member: the two paths are built from it in the order of declaration.
  testing::TempFolder dir;
  const fs::path road = dir / "road.kvd";
  const fs::path xml = dir / "road.xml";
};

TEST_F(CliOutput, DashWritesEveryFormatsFileToStandardOutput) {
  const struct {
    // Ends in "-o"; the loop appends the output's name.
    cli::Args toFile;
    int dropLines;  ///< lines that hold the name or the time of writing
    bool landXml;
  } cases[] = {
      {stakes({"-o"}), 0, false},
      {stakes({"--format", "table", "-o"}), 2, false},
      {stakes({"--format", "cad", "-o"}), 2, false},
      {stakes({"--format", "dxf", "-o"}), 0, false},
      {stakes({"--format", "points", "-o"}), 0, false},
      {stakes({"--station", "S,3456200,512500", "--orientation", "B,3456300,512700", "-o"}), 0,
       false},
      {{"stake", road.string(), "--at", "233.5", "--format", "table", "-o"}, 2, false},
      {{"import-landxml", xml.string(), "--force", "-o"}, 1, false},
      {{"export-landxml", road.string(), "-o"}, 0, true},
  };
  // Shared by the cases, so it already exists when the import runs, which is why that case needs
  // --force.
  const fs::path out = dir / "out";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toFile[0] + " " + c.toFile[c.toFile.size() - 2]);
    cli::Args args = c.toFile;
    args.push_back(out.string());
    const CliRun toFile = RunCli(args);
    ASSERT_EQ(toFile.status, cli::EXIT_OK);
    EXPECT_EQ(toFile.out, "");
    const std::string file = testing::ReadFileBytes(out);
    // The same arguments with only the output's name changed, so any difference comes from the
    // destination.
    args.back() = "-";
    const CliRun ran = RunCli(args);
    EXPECT_EQ(ran.status, cli::EXIT_OK);
    EXPECT_EQ(ran.err, toFile.err);  // warnings only
    // Keeps two empty outputs from passing as equal.
    ASSERT_GT(file.size(), 100u);
    if (c.landXml)
      EXPECT_EQ(Timeless(ran.out), Timeless(file));
    else
      EXPECT_EQ(After(ran.out, c.dropLines), After(file, c.dropLines));  // GBK, CR LF
    // The two dropped lines are still checked for their start. The literal is not converted, so it
    // also shows that "-o -" writes GBK bytes with CR LF.
    if (c.dropLines == 2) {
      EXPECT_TRUE(ran.out.starts_with("工 程 名  \r\n")) << ran.out;
    }
  }
  // Without -o the list is text for the terminal.
  const CliRun terminal = RunCli(stakes({}));
  EXPECT_EQ(terminal.out.find('\r'), std::string::npos);
  EXPECT_NE(terminal.out.find(Utf8("直线段")), std::string::npos);
}

TEST_F(CliOutput, AFailedWriteOnStandardOutputIsAFailure) {
  // This device opens normally and fails each write for lack of space. As stdio buffers, the
  // failure may not show until the stream is flushed.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const fs::path bad = dir / "bad.kvd";
  std::vector<std::string> records = ParseControlFile(testing::ReadFileBytes(road));
  // Overwrites three of the record's last six characters. A check without findings prints nothing,
  // so it would have no write that could fail.
  records[2].replace(records[2].size() - 6, 3, "999");  // a wrong Y: check finds it
  testing::WriteFileBytes(bad, ComposeControlFile(0, records));
  const cli::Args runs[] = {
      stakes({}),
      stakes({"--format", "dxf", "-o", "-"}),
      {"stake", road.string(), "--at", "100"},
      {"check", bad.string()},
      {"reverse", road.string(), "--point", "3456200,512400"},
      {"import-landxml", xml.string(), "-o", "-"},
      {"export-landxml", road.string(), "-o", "-"},
      {"--help"},
  };
  for (const cli::Args& args : runs) {
    SCOPED_TRACE(args[0] + " " + args.back());
    // The error flag of a stream stays set until cleared, so one run's failure could otherwise be
    // taken for the next one's.
    std::clearerr(full);
    const CliRun ran = RunCli(args, "", full);
    // Holds for --help too, and for check, where the failed write takes the place of the status
    // for findings.
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    EXPECT_TRUE(ran.err.ends_with(Utf8("无法写入: 标准输出") + "\n")) << ran.err;
  }
  std::fclose(full);
}

TEST_F(CliOutput, EveryOptionIsRefusedWhenGivenTwice) {
  const std::string a = (dir / "a").string(), b = (dir / "b").string();
  // The cases mix the spellings: "--format list" with "--format=cad", and -o with --output, count
  // as the same option. --force is refused as well, though it takes no value.
  const cli::Args twice[] = {
      stakes({"--from", "10"}),
      stakes({"-o", a, "-o", b}),
      {"stake", road.string(), "--at", "1", "--format", "list", "--format=cad", "-o", a},
      {"check", road.string(), "--kink", "20", "--kink", "30"},
      {"reverse", road.string(), "--point", "1,2", "--point", "3,4"},
      {"reverse", road.string(), "--points", a, "--points", b},
      {"import-landxml", xml.string(), "--alignment", "x", "--alignment", "y", "-o", a},
      {"import-landxml", xml.string(), "--force", "--force", "-o", a},
      {"import-landxml", xml.string(), "-o", a, "--output", b},
      {"export-landxml", road.string(), "-o", a, "-o", b},
  };
  for (const cli::Args& args : twice) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const CliRun ran = RunCli(args);
    EXPECT_EQ(ran.status, cli::EXIT_USAGE);
    EXPECT_NE(ran.err.find("given twice"), std::string::npos) << ran.err;
    // The usage error comes before any output is written. The --points cases name files that do
    // not exist, and still end as wrong usage, not as a file that cannot be opened.
    EXPECT_FALSE(fs::exists(a) || fs::exists(b));
  }
}

TEST_F(CliOutput, OutputIsTheLongNameOfO) {
  const fs::path a = dir / "a.txt", b = dir / "b.txt";
  ASSERT_EQ(RunCli(stakes({"-o", a.string()})).status, cli::EXIT_OK);
  ASSERT_EQ(RunCli(stakes({"--output", b.string()})).status, cli::EXIT_OK);
  // The list holds no file name or time, so the two files can be compared byte for byte.
  EXPECT_EQ(testing::ReadFileBytes(b), testing::ReadFileBytes(a));
  EXPECT_EQ(RunCli(stakes({"-o", a.string(), "--output", b.string()})).status, cli::EXIT_USAGE);
}

TEST_F(CliOutput, AnOutputThatIsItsInputIsRefused) {
  // The target is relative, so it resolves within the link's own folder.
  fs::create_symlink("road.kvd", dir / "link.kvd");
  // A hard link has a path of its own that resolves to nothing else, so comparing paths would not
  // reveal it; the files themselves must be compared.
  fs::create_hard_link(road, dir / "hard.kvd");
  fs::create_symlink("road.xml", dir / "link.xml");
  const fs::path section = dir / "road.kvc";
  testing::WriteFileBytes(section, "section");
  const std::string before = testing::ReadFileBytes(road);
  const std::string xmlBefore = testing::ReadFileBytes(xml);
  const struct {
    // The inputs include the cross-section file, and one case reaches the road by a symbolic link
    // for input and a hard link for output. The import is refused in spite of --force.
    cli::Args args;
    std::string output;
  } cases[] = {
      {stakes({"-o", road.string()}), road.string()},
      {stakes({"--format", "table", "-o", (dir / "link.kvd").string()}),
       (dir / "link.kvd").string()},
      {{"stake", (dir / "link.kvd").string(), "--at", "1", "-o", (dir / "hard.kvd").string()},
       (dir / "hard.kvd").string()},
      {stakes({"--cross-section", section.string(), "-o", section.string()}), section.string()},
      {{"export-landxml", road.string(), "-o", road.string()}, road.string()},
      {{"import-landxml", xml.string(), "--force", "-o", (dir / "link.xml").string()},
       (dir / "link.xml").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.output);
    const CliRun ran = RunCli(c.args);
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    // The message names the output as it was given, not the file behind the link.
    EXPECT_EQ(ran.err, Utf8("输出文件与输入文件相同: ") + c.output + "\n");
  }
  EXPECT_EQ(testing::ReadFileBytes(road), before);
  EXPECT_EQ(testing::ReadFileBytes(xml), xmlBefore);
  EXPECT_EQ(testing::ReadFileBytes(section), "section");
  // The road, its LandXML file, three links and the cross-section: a refused run leaves no extra
  // file behind.
  EXPECT_EQ(filesInFolder(), 6u);
}

TEST_F(CliOutput, ImportReplacesAnExistingFileOnlyWithForce) {
  const fs::path kvd = dir / "imported.kvd";
  testing::WriteFileBytes(kvd, "old");
  CliRun ran = RunCli({"import-landxml", xml.string(), "-o", kvd.string()});
  EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
  EXPECT_EQ(ran.err, Utf8("文件已存在（覆盖请加 --force）: ") + kvd.string() + "\n");
  // The refusal must come before the old file is opened for writing, which would empty it.
  EXPECT_EQ(testing::ReadFileBytes(kvd), "old");
  ran = RunCli({"import-landxml", xml.string(), "--force", "-o", kvd.string()});
  EXPECT_EQ(ran.status, cli::EXIT_OK) << ran.err;
  // A new file needs no --force; the other subcommands replace their results as before.
  EXPECT_EQ(RunCli({"import-landxml", xml.string(), "-o", (dir / "new.kvd").string()}).status,
            cli::EXIT_OK);
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(kvd)).size(), 6u);
  // Compared as records, because the title line of a control file differs with its name.
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(kvd)),
            ParseControlFile(testing::ReadFileBytes(dir / "new.kvd")));
  // An export over the existing LandXML file succeeds without --force.
  EXPECT_EQ(RunCli({"export-landxml", road.string(), "-o", xml.string()}).status, cli::EXIT_OK);
}

TEST_F(CliOutput, DevicesFifosAndLinkLoopsAsOutputs) {
  // A link that points to itself, so following it never reaches a file.
  fs::create_symlink("loop", dir / "loop");
  CliRun ran = RunCli(stakes({"-o", (dir / "loop").string()}));
  EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
  EXPECT_EQ(ran.err, Utf8("符号链接循环，无法保存: ") + (dir / "loop").string() + "\n");
  EXPECT_TRUE(fs::is_symlink(dir / "loop"));

  // A FIFO with a reader gets the file's bytes.
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader has to be open first: opening a FIFO for writing blocks until there is one, and the
  // command would hang. O_NONBLOCK lets this open return without a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(RunCli({"stake", road.string(), "--at", "100", "-o", (dir / "one.txt").string()})
                .status,
            cli::EXIT_OK);
  ran = RunCli({"stake", road.string(), "--at", "100", "-o", fifo.string()});
  EXPECT_EQ(ran.status, cli::EXIT_OK) << ran.err;
  char bytes[4096];
  // Nothing reads while the command runs, so its output must fit in the pipe's buffer. A single
  // station is short enough for that and for one read.
  const ssize_t n = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  // A failed read gives -1, which becomes an empty string and a plain mismatch.
  EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0),
            testing::ReadFileBytes(dir / "one.txt"));
  // The output was written into the FIFO and not put in its place as a new file.
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Creating device nodes usually needs root. The skip ends the test here, after the loop and FIFO
  // checks have run.
  if (!testing::MakeMemoryDevice(dir / "null", 3) || !testing::MakeMemoryDevice(dir / "full", 7))
    GTEST_SKIP() << "no permission to make device nodes";
  const std::string null = (dir / "null").string(), full = (dir / "full").string();
  const struct {
    cli::Args args;
    // Empty means the run must succeed; its error output is then not compared.
    std::string err;
  } cases[] = {
      {stakes({"-o", null}), ""},
      {stakes({"--format", "dxf", "-o", full}), Utf8("文件保存失败: ") + full + "\n"},
      {{"export-landxml", road.string(), "-o", full}, Utf8("文件保存失败: ") + full + "\n"},
      {{"import-landxml", xml.string(), "-o", null}, ""},  // no file is replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ran = RunCli(c.args);
    EXPECT_EQ(ran.status, c.err.empty() ? cli::EXIT_OK : cli::EXIT_REFUSED);
    if (!c.err.empty()) {
      EXPECT_EQ(ran.err, c.err);
    }
  }
  // Both nodes must still be devices, not regular files that replaced them.
  EXPECT_TRUE(fs::is_character_file(dir / "null"));
  EXPECT_TRUE(fs::is_character_file(dir / "full"));
}

TEST_F(CliOutput, PointsFromStandardInputAndFilesWithoutAPoint) {
  const cli::Args fromInput = {"reverse", road.string(), "--points", "-"};
  // One point is separated by commas and the other by spaces; both forms are read from the same
  // input.
  CliRun ran = RunCli(fromInput, "A,3456200,512400\nB 3456300 512600\n");
  EXPECT_EQ(ran.status, cli::EXIT_OK) << ran.err;
  EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 2);
  EXPECT_TRUE(ran.out.starts_with("A,3456200.0000,512400.0000,")) << ran.out;
  // CR LF breaks and a last line without a break must give the same result.
  EXPECT_EQ(ran.out, RunCli({"reverse", road.string(), "--points", "-"},
                            "A,3456200,512400\r\nB 3456300 512600")
                         .out);

  const fs::path words = dir / "words.txt";
  testing::WriteFileBytes(words, "name,X,Y\r\nnot a point\r\n");
  testing::WriteFileBytes(dir / "empty.txt", "");
  const struct {
    cli::Args args;
    // Standard input, left empty where the points come from a named file.
    std::string input;
    std::string err;
  } cases[] = {
      {fromInput, "", Utf8("点文件中没有可用的点: 标准输入") + "\n"},
      {fromInput, "# only a comment\n\n", Utf8("点文件中没有可用的点: 标准输入") + "\n"},
      {{"reverse", road.string(), "--points", words.string()},
       "",
       Utf8("点文件第1、2行无法识别，已跳过!\n点文件中没有可用的点: ") + words.string() + "\n"},
      {{"reverse", road.string(), "--points", (dir / "empty.txt").string()},
       "",
       Utf8("点文件中没有可用的点: ") + (dir / "empty.txt").string() + "\n"},
  };
  // Comment and blank lines are passed over silently, while lines that cannot be read are listed
  // by number before the final error. In words.txt the heading counts as such a line, hence 1 and
  // 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + " [" + c.input + "]");
    ran = RunCli(c.args, c.input);
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, c.err);
  }
}

}  // namespace
}  // namespace kelvane
