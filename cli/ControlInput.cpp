#include "cli/ControlInput.hpp"

#include "control/ControlFileReader.hpp"

namespace kelvane::cli {

bool LoadControlRecords(const std::filesystem::path& path, std::vector<std::string>& records,
                        std::string& message, std::string* notice) {
  ControlFileReading reading = ReadControlFile(path);
  if (reading.status == ControlReadStatus::Missing) {
    message = "无法打开文件!";
    return false;
  }
  if (reading.status != ControlReadStatus::Ok) {
    message = ControlReadMessage(reading);
    return false;
  }
  if (notice) *notice = reading.lenient ? LenientReadNotice(reading.records.size()) : std::string();
  records = std::move(reading.records);
  return true;
}

}  // namespace kelvane::cli
