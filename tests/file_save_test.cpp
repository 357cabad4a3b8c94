// Replacing a file through a temporary one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "control/FileSave.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Checks that saving swaps in a complete new file or leaves the old one as it was. A FileReplacer
// collects the bytes in a temporary file beside the target and puts it in place at commit; without
// a commit its destructor removes it. Links are followed to the file they name, while devices and
// FIFOs are written directly. Each test starts in a fresh folder holding out.txt with "old", and
// counting the folder's entries afterwards reveals a leftover temporary file. The target path is
// built from folder, which must therefore be declared first.
struct FileSave : ::testing::Test {
  testing::TempFolder folder;
  fs::path target = folder / "out.txt";
  void SetUp() override { std::ofstream(target, std::ios::binary) << "old"; }
  std::string content() const { return testing::ReadFileBytes(target); }
  // Counts every entry, links and subfolders included, but does not go down into subfolders.
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path()), {}));
  }
};

TEST_F(FileSave, PiecesAcrossTheBufferArriveInOrder) {
  // Small pieces that fill the buffer several times, and one piece larger than it.
  std::string expected;
  {
    FileReplacer file(target, false);
    ASSERT_TRUE(file.isOpen());
    // Pieces of 3 to 7 bytes, together 268,890 bytes.
    for (int i = 0; i < 40000; ++i) {
      const std::string piece = std::to_string(i) + "\r\n";
      file.write(piece);
      expected += piece;
    }
    const std::string big(3 << 20, 'x');
    file.write(big);
    expected += big;
    // A small piece after the large one shows that the order holds when writing returns to small
    // pieces.
    file.write("end");
    expected += "end";
    EXPECT_EQ(content(), "old");  // nothing replaced before commit
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ(content(), expected);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(FileSave, WithoutCommitTheOldFileStays) {
  {
    // The inner block ends the replacer's life, so its destructor has run before the folder is
    // checked.
    FileReplacer file(target);
    file.write("new");
  }
  EXPECT_EQ(content(), "old");
  EXPECT_EQ(filesInFolder(), 1u);  // the temporary file is gone
}

TEST_F(FileSave, MissingFolderFailsAndCreatesNothing) {
  EXPECT_FALSE(SaveFileReplacing(folder.path() / "missing" / "out.txt", "new"));
  EXPECT_TRUE(SaveFileReplacing(target, "new"));
  EXPECT_EQ(content(), "new");
}

TEST_F(FileSave, LinksStayAndTheirTargetIsReplaced) {
  fs::create_directory(folder / "sub");
  std::ofstream(folder / "sub" / "real.txt", std::ios::binary) << "old";
  // A relative link counts from the folder the link is in, not from the working directory.
  fs::create_symlink(fs::path("sub") / "real.txt", folder / "relative");
  fs::create_symlink(folder / "relative", folder / "chain");
  // The file this link names does not exist yet; saving through the link must create it and keep
  // the link.
  fs::create_symlink(fs::path("new.txt"), folder / "sub" / "dangling");
  const struct {
    fs::path link;
    fs::path target;
  } cases[] = {{folder / "relative", folder / "sub" / "real.txt"},
               {folder / "chain", folder / "sub" / "real.txt"},
               {folder / "sub" / "dangling", folder / "sub" / "new.txt"}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link.string());
    // New bytes for each round: the first two links lead to the same file, and equal bytes would
    // let the second pass without writing anything.
    const std::string bytes = "new " + std::to_string(round++);
    EXPECT_TRUE(SaveFileReplacing(c.link, bytes));
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(testing::ReadFileBytes(c.target), bytes);
  }
}

/// The names in `folder` that begin with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename());
  // A directory is listed in no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FileSave, TemporaryFilesAreNamedAfterTheirTargetAndStaleOnesGo) {
  // What a killed save left: two of this target, one of another target, one that only looks
  // alike.
  for (const char* name : {".out.txt.kelvane-Ab12Cd", ".out.txt.kelvane-zzzzzz",
                           ".other.txt.kelvane-Ab12Cd", ".out.txt.kelvane-toolong"})
    std::ofstream(folder / name) << "partial";
  {
    FileReplacer running(target, false);  // a save still at work: its file must stay
    ASSERT_TRUE(running.isOpen());
    running.write("first");
    const std::vector<std::string> during = NamesStartingWith(folder.path(), ".out.txt.kelvane-");
    // The three planted names with this prefix and the running save's own: opening a replacer
    // alone has removed none of them.
    ASSERT_EQ(during.size(), 4u);

    // This save clears away the two stale files but has to leave the one that the running save
    // still uses.
    EXPECT_TRUE(SaveFileReplacing(target, "second"));
    EXPECT_EQ(content(), "second");
    std::vector<std::string> left = NamesStartingWith(folder.path(), ".");
    std::erase(left, ".other.txt.kelvane-Ab12Cd");
    std::erase(left, ".out.txt.kelvane-toolong");
    ASSERT_EQ(left.size(), 1u);  // the running save's
    // The prefix ".out.txt.kelvane-" has 17 characters and the random ending 6, which makes 23.
    EXPECT_TRUE(left[0].starts_with(".out.txt.kelvane-") && left[0].size() == 23) << left[0];
    EXPECT_NE(left[0], ".out.txt.kelvane-Ab12Cd");

    // The later commit wins: "first" replaces "second", although its save was begun earlier.
    EXPECT_TRUE(running.commit());
  }
  EXPECT_EQ(content(), "first");
  EXPECT_EQ(NamesStartingWith(folder.path(), ".out.txt.kelvane-"),
            std::vector<std::string>{".out.txt.kelvane-toolong"});

  // A name as long as the folder allows still gets a temporary file of its own.
  const std::string longName(255, 'n');
  // The prefix is shortened to 249 bytes so that the six random characters still fit into a name
  // of 255.
  EXPECT_EQ(TemporaryPrefix(folder / longName).size() + 6, 255u);
  EXPECT_TRUE(SaveFileReplacing(folder / longName, "long"));
  EXPECT_EQ(testing::ReadFileBytes(folder / longName), "long");
}

TEST_F(FileSave, LinkLoopsAndFoldersAreRefused) {
  fs::create_symlink("b", folder / "a");
  fs::create_symlink("a", folder / "b");
  fs::create_symlink("self", folder / "self");
  fs::create_directory(folder / "sub");
  fs::create_symlink("sub", folder / "to-sub");
  const struct {
    const char* name;
    SaveProblem problem;
  } cases[] = {{"a", SaveProblem::LinkLoop},
               {"self", SaveProblem::LinkLoop},
               {"sub", SaveProblem::NotAFile},
               {"to-sub", SaveProblem::NotAFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileReplacer file(folder / c.name);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.problem(), c.problem);
    // Writing to and committing a refused replacer must do no harm and report failure.
    file.write("new");
    EXPECT_FALSE(file.commit());
  }
  EXPECT_TRUE(fs::is_symlink(folder / "a") && fs::is_symlink(folder / "self"));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / "sub")));
  // The entries are out.txt, a, b, self, sub and to-sub.
  EXPECT_EQ(filesInFolder(), 6u);  // nothing was created
}

TEST_F(FileSave, DevicesAreWrittenInPlaceAndTheirErrorsReported) {
  // On Linux the memory devices with minor numbers 3 and 7 are null, which takes everything, and
  // full, which fails each write for lack of space. Making device nodes needs special rights, so
  // the test is skipped without them.
  if (!testing::MakeMemoryDevice(folder / "null", 3) || !testing::MakeMemoryDevice(folder / "full", 7))
    GTEST_SKIP() << "no permission to make device nodes";
  fs::create_symlink("null", folder / "to-null");
  const struct {
    const char* name;
    bool written;
  } cases[] = {{"null", true}, {"to-null", true}, {"full", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileReplacer file(folder / c.name, true);
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.inPlace());
    file.write(std::string(5000, 'x'));
    // write returns no result that is checked here, so a failed write has to show at commit.
    EXPECT_EQ(file.commit(), c.written);
    EXPECT_EQ(file.problem(), c.written ? SaveProblem::None : SaveProblem::Failed);
  }
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(folder / "null")));
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(folder / "full")));
  EXPECT_TRUE(fs::is_symlink(folder / "to-null"));
  EXPECT_EQ(filesInFolder(), 4u);  // no temporary file left
}

TEST_F(FileSave, AFifoIsWrittenToItsReaderAndNeverWaitedFor) {
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: refused at once.
  EXPECT_FALSE(SaveFileReplacing(fifo, "lost"));
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer, and this single thread
  // would never get to write.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(SaveFileReplacing(fifo, "to the reader\r\n"));
  char bytes[64] = {};
  const ssize_t n = ::read(reader, bytes, sizeof bytes);
  // read gives -1 on failure, which as a size would be a huge length, so it is turned into an
  // empty string.
  EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0), "to the reader\r\n");
  ::close(reader);

  // The reader went away during the write: a failure, not the end of the process.
  const int goneReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(goneReader, 0);
  // The reader must still be there when the replacer opens the FIFO, and be gone before the write.
  // Writing to a FIFO without a reader raises SIGPIPE, which by default ends the process.
  FileReplacer file(fifo);
  ASSERT_TRUE(file.isOpen());
  ::close(goneReader);
  file.write("nobody reads this");
  EXPECT_FALSE(file.commit());
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(filesInFolder(), 2u);
}

}  // namespace
}  // namespace kelvane
