#pragma once
// The control data file: a 94-byte header (date line and column heads line), then one
// 58-byte control record and CR LF per record. Records are found by byte offset alone; the
// count follows from the file's length.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

inline constexpr std::size_t CONTROL_HEADER_SIZE = 94;    ///< bytes before the first record
inline constexpr std::size_t CONTROL_RECORD_STRIDE = 60;  ///< a record with its CR LF

/// Extension of control data files, with its point.
extern const char* const CONTROL_FILE_EXTENSION;

/// The two sets of column heads: a new file gets the creation set, a save the save set
/// (which equals CONTROL_HEADER).
enum class ControlHeads { Creation, Save };

/// The 94-byte header written at local time `when`: "日  期：", the 24-byte date
/// " - %d %b %y %H:%M:%S - " (English month whatever the locale), CR LF, the 58 bytes of
/// `heads`, CR LF.
std::string ControlFileHeader(std::time_t when, ControlHeads heads);

/// True when `bytes` begin as every header does, with the date label "日  期：" (or are the
/// first bytes of it).
bool BeginsAsControlHeader(std::string_view bytes);

/// Number of records in a file of `size` bytes: (size - 94) / 60, and 0 for a file no
/// longer than its header. Bytes after the last whole 60-byte step do not count.
std::size_t ControlRecordCount(std::size_t size);

/// The record texts of a file's bytes: 58 bytes at offset 94 + 60k for each k below
/// ControlRecordCount. The two bytes after each record are not looked at.
std::vector<std::string> ParseControlFile(std::string_view bytes);

/// The bytes of a saved file: the header with the save heads at `when`, then every record
/// (all of its bytes) followed by CR LF, in order.
std::string ComposeControlFile(std::time_t when, const std::vector<std::string>& records);

}  // namespace kelvane
