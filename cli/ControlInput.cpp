/*
 * Turns a control file reading into a plain success or a printable message, handing the records
 * over by move.
 */
#include "cli/ControlInput.hpp"

#include "cli/Cli.hpp"
#include "control/ControlFileReader.hpp"

namespace kelvane::cli {

bool LoadControlRecords(const std::filesystem::path& path, std::vector<std::string>& records,
                        std::string& message, std::string* notice) {
  ControlFileReading reading = ReadControlFile(path);
  if (reading.status != ControlReadStatus::Ok) {
    message = Named(reading.status == ControlReadStatus::Missing ? std::string("无法打开文件!")
                                                                  : ControlReadMessage(reading),
                    path.string());
    return false;
  }
  // The count goes into the notice before the move below, as a moved-from vector need not keep its
  // size.
  if (notice) *notice = reading.lenient ? LenientReadNotice(reading.records.size()) : std::string();
  records = std::move(reading.records);
  return true;
}

}  // namespace kelvane::cli
