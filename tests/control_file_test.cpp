// The control data file's bytes: header, record offsets, saved content.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/ControlFile.hpp"
#include "control/ControlFileReader.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {


/// A record of 58 bytes whose bytes tell which one it is.
std::string Record(int k) {
  return ControlRecord::compose(std::to_string(100 * k), "圆曲线", "-" + std::to_string(k),
                                "3000.5", "4000.25");
}

TEST(ControlFile, HeaderHoldsTheDateAndEitherSetOfHeads) {
  // Heads as the file format lays them out, written byte for byte: 12, 10, 12, 12, 12.
  const std::string creation =
      std::string("  里  程    ") + " 线型     " + " 半径       " + "  X 坐 标   " + "  Y 坐 标   ";
  const std::string save =
      std::string("里  程      ") + "线型      " + "半径        " + "X 坐 标     " + "Y 坐 标     ";
  ASSERT_EQ(creation.size(), 58u);
  ASSERT_EQ(save.size(), 58u);
  EXPECT_EQ(save, CONTROL_HEADER);

  const std::string date = "日  期： - 05 Mar 24 07:08:09 - \r\n";
  EXPECT_EQ(ControlFileHeader(testing::LocalTime(2024, 3, 5, 7, 8, 9), ControlHeads::Creation), date + creation + "\r\n");
  EXPECT_EQ(ControlFileHeader(testing::LocalTime(2024, 3, 5, 7, 8, 9), ControlHeads::Save), date + save + "\r\n");
  EXPECT_EQ(ControlFileHeader(testing::LocalTime(2024, 3, 5, 7, 8, 9), ControlHeads::Save).size(), CONTROL_HEADER_SIZE);
}

TEST(ControlFile, MonthStaysEnglishUnderAnotherLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "zh_CN.GBK", "zh_CN.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      switched = true;
      break;
    }
  const std::string header = ControlFileHeader(testing::LocalTime(2024, 3, 5, 7, 8, 9), ControlHeads::Save);
  std::setlocale(LC_ALL, before.c_str());
  if (!switched) GTEST_SKIP() << "no other locale installed";
  EXPECT_EQ(header.substr(8, 24), " - 05 Mar 24 07:08:09 - ");
}

TEST(ControlFile, RecordsAreFoundByOffsetAndCountedFromTheLength) {
  const std::string header(CONTROL_HEADER_SIZE, 'h');
  std::string twoRecords = header;
  // The two bytes after a record are skipped unseen, so they need not be CR LF.
  twoRecords += Record(1) + "\r\n" + Record(2) + "xy";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"34 bytes", header.substr(0, 34), {}},
      {"93 bytes", header.substr(0, 93), {}},
      {"header only", header, {}},
      {"record without its CR LF", header + Record(1), {}},
      {"record with one byte of its line end", header + Record(1) + "\r", {}},
      {"one record", header + Record(1) + "\r\n", {Record(1)}},
      {"two records", twoRecords, {Record(1), Record(2)}},
      {"last record without CR LF", twoRecords + Record(3), {Record(1), Record(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseControlFile(c.bytes), c.records);
    EXPECT_EQ(ControlRecordCount(c.bytes.size()), c.records.size());
  }
}

TEST(ControlFile, ALineOfAnotherLengthShiftsTheLaterRecords) {
  // An editor left the first line one byte short: the reader does not resynchronise.
  const std::string bytes =
      std::string(CONTROL_HEADER_SIZE, 'h') + Record(1).substr(1) + "\r\n" + Record(2) + "\r\n";
  const std::vector<std::string> records = ParseControlFile(bytes);
  ASSERT_EQ(records.size(), 1u);  // 94 + 119 bytes hold one whole step
  EXPECT_EQ(records[0], Record(1).substr(1) + "\r");
}

TEST(ControlFile, SavedBytesAreTheHeaderAndEveryRecordWithCrLf) {
  const std::time_t when = testing::LocalTime(2024, 3, 5, 7, 8, 9);
  const std::string header = ControlFileHeader(when, ControlHeads::Save);
  EXPECT_EQ(ComposeControlFile(when, {}), header);

  // Bytes that are not valid GBK go out as they came in.
  const std::string odd = std::string("\x80\xFF\xA1") + Record(4).substr(3);
  const std::vector<std::string> records = {Record(1), odd, Record(2)};
  const std::string bytes = ComposeControlFile(when, records);
  EXPECT_EQ(bytes, header + Record(1) + "\r\n" + odd + "\r\n" + Record(2) + "\r\n");
  EXPECT_EQ(bytes.size(), CONTROL_HEADER_SIZE + 3 * CONTROL_RECORD_STRIDE);
  EXPECT_EQ(ParseControlFile(bytes), records);
}

TEST(ControlFileReader, ExactLayoutByOffsetOtherwiseLineByLine) {
  const std::string header = ControlFileHeader(0, ControlHeads::Save);
  const std::string r1 = Record(1), r2 = Record(2);
  const std::string trimmed = r2.substr(0, r2.find_last_not_of(' ') + 1);
  // Bytes inside an exactly laid out record are kept, line ends and all.
  const std::string odd = "1\r\n" + r1.substr(3);
  struct Case {
    const char* name;
    std::string bytes;
    ControlReadStatus status;
    std::vector<std::string> records;
    bool lenient;
    std::size_t badLine;
  };
  const Case cases[] = {
      {"exact", header + r1 + "\r\n" + r2 + "\r\n", ControlReadStatus::Ok, {r1, r2}, false, 0},
      {"exact with line ends inside a record",
       header + odd + "\r\n",
       ControlReadStatus::Ok,
       {odd},
       false,
       0},
      {"header only", header, ControlReadStatus::Ok, {}, false, 0},
      {"cut header", header.substr(0, 50), ControlReadStatus::Ok, {}, false, 0},
      {"no final CR LF", header + r1 + "\r\n" + r2, ControlReadStatus::Ok, {r1, r2}, true, 0},
      {"LF", "d\nh\n" + r1 + "\n" + r2 + "\n", ControlReadStatus::Ok, {r1, r2}, true, 0},
      {"trimmed and padded again",
       header + r1 + "\r\n" + trimmed + "\r\n",
       ControlReadStatus::Ok,
       {r1, r2},
       true,
       0},
      {"empty lines skipped",
       header + "\r\n" + r1 + "\r\n\n\r\n",
       ControlReadStatus::Ok,
       {r1},
       true,
       0},
      {"CR alone is no line end",
       header + r1 + "\r" + r2 + "\r\n",
       ControlReadStatus::LineTooLong,
       {},
       false,
       3},
      {"59 bytes", header + r1 + "\r\n" + r2 + "x", ControlReadStatus::LineTooLong, {}, false, 4},
      {"more than a header, no record",
       header.substr(0, 92) + std::string(40, ' '),
       ControlReadStatus::Ok,
       {},
       true,
       0},
      {"empty", "", ControlReadStatus::Ok, {}, false, 0},
      // Content that gives no record and is no header would open as an empty table.
      {"94 bytes that are no header", std::string(92, 'x') + "\r\n",
       ControlReadStatus::NotControlData, {}, false, 0},
      {"a line of bytes", std::string(300, '\x9c'), ControlReadStatus::NotControlData, {}, false, 0},
      {"two lines of text", "abc\r\ndef\r\n", ControlReadStatus::NotControlData, {}, false, 0},
      {"a long line with nothing of a control file before it",
       "PNG\r\n\x1a\n" + std::string(80, '\x01') + "\n",
       ControlReadStatus::NotControlData, {}, false, 0},
      {"a long line after a record line stays a format error",
       "d\nh\n" + r1 + "\n" + std::string(80, 'x') + "\n",
       ControlReadStatus::LineTooLong, {}, false, 4},
      {"a long line after a header stays a format error",
       header + std::string(80, 'x') + "\r\n" + r1 + "\r\n",
       ControlReadStatus::LineTooLong, {}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlFileReading r = ParseControlBytes(c.bytes);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.lenient, c.lenient);
    EXPECT_EQ(r.badLine, c.badLine);
  }
  // More record lines than a file of the largest size holds in the exact layout.
  std::string manyLines = "d\nh\n";
  for (std::size_t i = 0; i <= MAX_CONTROL_FILE_BYTES / CONTROL_RECORD_STRIDE; ++i)
    manyLines += "1\n";
  const ControlFileReading many = ParseControlBytes(manyLines);
  EXPECT_EQ(many.status, ControlReadStatus::TooLarge);
  EXPECT_TRUE(many.records.empty());

  EXPECT_EQ(LenientReadNotice(12), "文件不是标准格式，已按行读取12条记录，保存时将写为标准格式。");
}

TEST(ControlFileReader, RefusesWhatIsNoReadableRegularFile) {
  testing::TempFolder folder;
  std::ofstream(folder / "ok.kvd", std::ios::binary)
      << ControlFileHeader(0, ControlHeads::Save) + Record(1) + "\r\n";
  std::filesystem::create_directory(folder / "dir.kvd");
  std::ofstream(folder / "big.kvd", std::ios::binary) << "x";
  std::filesystem::resize_file(folder / "big.kvd", MAX_CONTROL_FILE_BYTES + 1);
  std::filesystem::create_symlink(folder / "gone", folder / "dangling.kvd");
  struct Case {
    std::filesystem::path path;
    ControlReadStatus status;
    const char* message;
  };
  const Case cases[] = {
      {folder / "ok.kvd", ControlReadStatus::Ok, ""},
      {folder / "none.kvd", ControlReadStatus::Missing, ""},
      {folder / "dangling.kvd", ControlReadStatus::Unreadable, "无法打开文件!"},
      {folder / "ok.kvd" / "below", ControlReadStatus::Unreadable, "无法打开文件!"},
      {folder / "dir.kvd", ControlReadStatus::NotRegular, "无法打开文件!"},
      {"/dev/zero", ControlReadStatus::NotRegular, "无法打开文件!"},
      {folder / "big.kvd", ControlReadStatus::TooLarge, "文件过大，无法打开!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const ControlFileReading r = ReadControlFile(c.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.records.size(), c.status == ControlReadStatus::Ok ? 1u : 0u);
    EXPECT_EQ(ControlReadMessage(r), c.message);
  }
  ControlFileReading tooLong;
  tooLong.status = ControlReadStatus::LineTooLong;
  tooLong.badLine = 17;
  EXPECT_EQ(ControlReadMessage(tooLong), "文件格式错误：第17行过长!");
  ControlFileReading other;
  other.status = ControlReadStatus::NotControlData;
  EXPECT_EQ(ControlReadMessage(other), "不是控制数据文件!");
}

}  // namespace
}  // namespace kelvane
