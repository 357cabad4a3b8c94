// Replacing a file through a temporary one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "control/FileSave.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

struct FileSave : ::testing::Test {
  testing::TempFolder folder;
  fs::path target = folder / "out.txt";
  void SetUp() override { std::ofstream(target, std::ios::binary) << "old"; }
  std::string content() const { return testing::ReadFileBytes(target); }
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
    for (int i = 0; i < 40000; ++i) {
      const std::string piece = std::to_string(i) + "\r\n";
      file.write(piece);
      expected += piece;
    }
    const std::string big(3 << 20, 'x');
    file.write(big);
    expected += big;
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
  fs::create_symlink(fs::path("sub") / "real.txt", folder / "relative");
  fs::create_symlink(folder / "relative", folder / "chain");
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
    const std::string bytes = "new " + std::to_string(round++);
    EXPECT_TRUE(SaveFileReplacing(c.link, bytes));
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(testing::ReadFileBytes(c.target), bytes);
  }
}

}  // namespace
}  // namespace kelvane
