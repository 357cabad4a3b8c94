/*
 * Loads a cross-section table in two stages, a bounded read of the bytes and then the parse, and
 * folds both outcomes into one state with either the table or a message.
 */
#include "road/CrossSectionRead.hpp"

#include "control/BoundedRead.hpp"

namespace kelvane {

CrossSectionRead ReadCrossSectionTable(const std::filesystem::path& path) {
  CrossSectionRead read;
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_CROSS_SECTION_READ_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    // A missing file is no refusal: the result goes back as constructed, state None with no
    // message.
    case BoundedReadStatus::Missing: return read;
    case BoundedReadStatus::TooLarge:
      read.state = CrossSectionRead::Refused;
      read.message = "横断面文件过大!";
      return read;
    default:
      read.state = CrossSectionRead::Refused;
      read.message = "无法读取横断面文件!";
      return read;
  }
  CrossSectionParse parsed = ParseCrossSectionFile(bytes);
  if (!parsed.error.empty()) {
    read.state = CrossSectionRead::Refused;
    read.message = std::move(parsed.error);
    return read;
  }
  read.state = CrossSectionRead::Loaded;
  read.table = std::move(parsed.table);
  return read;
}

std::filesystem::path CrossSectionBeside(const std::filesystem::path& controlFile) {
  std::filesystem::path path = controlFile;
  path.replace_extension(".kvc");
  return path;
}

}  // namespace kelvane
