#include "control/ControlFileReader.hpp"

#include "control/BoundedRead.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr std::string_view LINE_END = "\r\n";

bool IsExactLayout(std::string_view bytes) {
  if (bytes.size() < CONTROL_HEADER_SIZE) return false;
  if ((bytes.size() - CONTROL_HEADER_SIZE) % CONTROL_RECORD_STRIDE != 0) return false;
  for (std::size_t end = CONTROL_HEADER_SIZE + CONTROL_RECORD_SIZE; end < bytes.size();
       end += CONTROL_RECORD_STRIDE)
    if (bytes.substr(end, LINE_END.size()) != LINE_END) return false;
  return true;
}

/// Calls `record(lineNumber, line)` for every line after the two header lines that is not
/// empty, without its line end; stops early when it returns false.
template <typename Record>
void ForEachRecordLine(std::string_view bytes, Record record) {
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(start, end - start);
    start = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (++lineNumber <= 2 || line.empty()) continue;
    if (!record(lineNumber, line)) return;
  }
}

ControlFileReading Refused(ControlReadStatus status) {
  ControlFileReading reading;
  reading.status = status;
  return reading;
}

/// A record line as a person or a program writes one: its chainage field begins with a number.
bool LooksLikeRecordLine(std::string_view line) {
  double ignored = 0.0;
  return ScanLeadingDouble(line.substr(0, CHAINAGE_WIDTH), ignored);
}

ControlFileReading ParseLines(std::string_view bytes) {
  // The lines are checked and counted before any record is made, so that a file of many short
  // lines cannot take more memory than the largest file in the exact layout.
  ControlFileReading reading;
  std::size_t count = 0;
  bool recordSeen = false;
  ForEachRecordLine(bytes, [&](std::size_t lineNumber, std::string_view line) {
    if (line.size() > CONTROL_RECORD_SIZE) {
      // Bytes of another kind (an image, a document) are no damaged control data file.
      reading.status = recordSeen || BeginsAsControlHeader(bytes)
                           ? ControlReadStatus::LineTooLong
                           : ControlReadStatus::NotControlData;
      if (reading.status == ControlReadStatus::LineTooLong) reading.badLine = lineNumber;
      return false;
    }
    recordSeen = recordSeen || LooksLikeRecordLine(line);
    if (++count > MAX_CONTROL_FILE_BYTES / CONTROL_RECORD_STRIDE) {
      reading.status = ControlReadStatus::TooLarge;
      return false;
    }
    return true;
  });
  if (reading.status != ControlReadStatus::Ok) return reading;
  if (count == 0 && !BeginsAsControlHeader(bytes))
    return Refused(ControlReadStatus::NotControlData);

  reading.records.reserve(count);
  ForEachRecordLine(bytes, [&](std::size_t, std::string_view line) {
    std::string record(line);
    record.resize(CONTROL_RECORD_SIZE, ' ');
    reading.records.push_back(std::move(record));
    return true;
  });
  // Content that is more than a (possibly cut) header is worth a word even without records.
  reading.lenient = !reading.records.empty() || bytes.size() > CONTROL_HEADER_SIZE;
  return reading;
}

}  // namespace

ControlFileReading ParseControlBytes(std::string_view bytes) {
  if (!IsExactLayout(bytes)) return ParseLines(bytes);
  // A header alone holds no record: only its date label tells it from any 94 bytes.
  if (bytes.size() == CONTROL_HEADER_SIZE && !BeginsAsControlHeader(bytes))
    return Refused(ControlReadStatus::NotControlData);
  ControlFileReading reading;
  reading.records = ParseControlFile(bytes);
  return reading;
}

ControlFileReading ReadControlFile(const std::filesystem::path& path) {
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_CONTROL_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: return ParseControlBytes(bytes);
    case BoundedReadStatus::Missing: return Refused(ControlReadStatus::Missing);
    case BoundedReadStatus::Unreadable: return Refused(ControlReadStatus::Unreadable);
    case BoundedReadStatus::NotRegular: return Refused(ControlReadStatus::NotRegular);
    case BoundedReadStatus::TooLarge: return Refused(ControlReadStatus::TooLarge);
  }
  return Refused(ControlReadStatus::Unreadable);
}

std::string ControlReadMessage(const ControlFileReading& reading) {
  switch (reading.status) {
    case ControlReadStatus::Ok:
    case ControlReadStatus::Missing: return {};
    case ControlReadStatus::Unreadable:
    case ControlReadStatus::NotRegular: return "无法打开文件!";
    case ControlReadStatus::TooLarge: return "文件过大，无法打开!";
    case ControlReadStatus::LineTooLong:
      return "文件格式错误：第" + FormatInt(static_cast<long long>(reading.badLine)) + "行过长!";
    case ControlReadStatus::NotControlData: return "不是控制数据文件!";
  }
  return {};
}

std::string LenientReadNotice(std::size_t records) {
  return "文件不是标准格式，已按行读取" + FormatInt(static_cast<long long>(records)) +
         "条记录，保存时将写为标准格式。";
}

}  // namespace kelvane
