#pragma once
// Reading a control data file as the open command does: regular files only, never blocking,
// bounded in size. A file in the exact layout is read by offset; any other file line by line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// Largest control data file that is read.
inline constexpr std::size_t MAX_CONTROL_FILE_BYTES = std::size_t{256} << 20;

enum class ControlReadStatus {
  Ok,
  Missing,         ///< no file of that name
  Unreadable,      ///< exists but cannot be opened or read
  NotRegular,      ///< a folder, FIFO, device or socket
  TooLarge,        ///< more than MAX_CONTROL_FILE_BYTES
  LineTooLong,     ///< a record line of more than 58 bytes (line-by-line reading only)
  NotControlData,  ///< content that is neither records nor a control data header
};

struct ControlFileReading {
  ControlReadStatus status = ControlReadStatus::Ok;
  std::vector<std::string> records;  ///< exactly the rows the control list gets
  bool lenient = false;              ///< records were read line by line (tell the user)
  std::size_t badLine = 0;           ///< 1-based line of the file for LineTooLong
};

/// Opens `path` without blocking (a FIFO is refused, not waited on), accepts a regular file of
/// at most MAX_CONTROL_FILE_BYTES and parses it with ParseControlBytes.
ControlFileReading ReadControlFile(const std::filesystem::path& path);

/// A file of 94 + 60n bytes whose every record is followed by CR LF is read by offset, every
/// byte kept. Any other content is read line by line (CR LF or LF ends a line; a last line
/// without an end counts): the first two lines are the header, an empty line is skipped, every
/// other line is padded with spaces to 58 bytes, and a longer one refuses the whole content
/// (LineTooLong, no records), as do more record lines than the largest file in the exact layout
/// holds (TooLarge). `lenient` is set when that reading gave a record or the content is
/// longer than a header, so that a file which only lost part of its header passes silently.
/// Content that gives no record is accepted only when it is empty or begins as a header does
/// (with "日  期："); any other is NotControlData, so that opening it and saving cannot write
/// an empty table over it. A long line in content that shows nothing of a control data file
/// before it (no header, no record line whose chainage field begins with a number) is
/// NotControlData as well.
ControlFileReading ParseControlBytes(std::string_view bytes);

/// The message that refuses a reading: "无法打开文件!", "文件过大，无法打开!",
/// "文件格式错误：第N行过长!" or "不是控制数据文件!"; empty for Ok and Missing (the caller
/// offers to create the file).
std::string ControlReadMessage(const ControlFileReading& reading);

/// "文件不是标准格式，已按行读取N条记录，保存时将写为标准格式。"
std::string LenientReadNotice(std::size_t records);

}  // namespace kelvane
