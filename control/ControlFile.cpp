/*
 * Builds the text of control data files and cuts such text back into records, purely by byte
 * position. Header, record count and record offsets all rest on the same sizes, so a change to a
 * label, the date format or a field width must keep the header at its fixed length.
 */
#include "control/ControlFile.hpp"

#include "control/ControlRecord.hpp"
#include "text/TimeText.hpp"

namespace kelvane {

const char* const CONTROL_FILE_EXTENSION = ".kvd";

namespace {

/// Every line of the file ends with these two bytes, whatever the platform.
constexpr std::string_view LINE_END = "\r\n";
/// Label in front of the date, 8 bytes.
constexpr std::string_view DATE_LABEL = "日  期：";
/// The 24-byte date field.
constexpr const char* DATE_FORMAT = " - %d %b %y %H:%M:%S - ";

/// Column heads of one set, before they are padded to the field widths.
struct HeadTexts {
  const char* chainage;
  const char* lineType;
  const char* radius;
  const char* x;
  const char* y;
};

constexpr HeadTexts CREATION_HEADS = {"  里  程   ", " 线型     ", " 半径       ", "  X 坐 标  ",
                                      "  Y 坐 标  "};
constexpr HeadTexts SAVE_HEADS = {"里  程     ", "线型      ", "半径        ", "X 坐 标    ",
                                  "Y 坐 标    "};

std::string HeadsLine(const HeadTexts& h) {
  return ControlRecord::compose(h.chainage, h.lineType, h.radius, h.x, h.y);
}

}  // namespace

// The label is cut to the length of `bytes` before comparing: 5 bytes are held against its first
// 5, and empty input gives true.
bool BeginsAsControlHeader(std::string_view bytes) {
  return bytes.substr(0, DATE_LABEL.size()) == DATE_LABEL.substr(0, bytes.size());
}

// In bytes: 8 for the label, 24 for the date, 2 for CR LF, 58 for the heads and 2 for CR LF make
// 94.
std::string ControlFileHeader(std::time_t when, ControlHeads heads) {
  std::string header(DATE_LABEL);
  header += FormatLocalTime(when, DATE_FORMAT);
  header += LINE_END;
  header += HeadsLine(heads == ControlHeads::Creation ? CREATION_HEADS : SAVE_HEADS);
  header += LINE_END;
  return header;
}

// The test keeps the unsigned subtraction from wrapping. 214 bytes give 120 / 60 = 2 records; 212
// bytes, the last CR LF missing, give 118 / 60 = 1.
std::size_t ControlRecordCount(std::size_t size) {
  return size <= CONTROL_HEADER_SIZE ? 0 : (size - CONTROL_HEADER_SIZE) / CONTROL_RECORD_STRIDE;
}

std::vector<std::string> ParseControlFile(std::string_view bytes) {
  const std::size_t n = ControlRecordCount(bytes.size());
  std::vector<std::string> records;
  records.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    records.emplace_back(
        bytes.substr(CONTROL_HEADER_SIZE + k * CONTROL_RECORD_STRIDE, CONTROL_RECORD_SIZE));
  return records;
}

// Records are written at the length they have; one that is not 58 bytes long would shift all later
// ones off the offsets ParseControlFile uses.
std::string ComposeControlFile(std::time_t when, const std::vector<std::string>& records) {
  std::string bytes = ControlFileHeader(when, ControlHeads::Save);
  std::size_t size = bytes.size();
  for (const std::string& record : records) size += record.size() + LINE_END.size();
  bytes.reserve(size);
  for (const std::string& record : records) {
    bytes += record;
    bytes += LINE_END;
  }
  return bytes;
}

}  // namespace kelvane
