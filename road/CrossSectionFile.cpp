/*
 * Loads the cross-section table kept beside a control file, words its state for display, and saves
 * it. Loading passes the size-limited bytes to the parser and folds read and parse failures into
 * one refused state with a message, which the status text shows.
 */
#include "road/CrossSectionFile.hpp"

#include "control/BoundedRead.hpp"
#include "control/FileSave.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

std::filesystem::path CrossSectionPathFor(const std::filesystem::path& controlFile) {
  std::filesystem::path p = controlFile;
  p.replace_extension(".kvc");
  return p;
}

CrossSectionLoad LoadCrossSectionFile(const std::filesystem::path& path) {
  CrossSectionLoad load;
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_CROSS_SECTION_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    // A missing file is no error: the load goes back as constructed, without a message.
    case BoundedReadStatus::Missing: return load;
    case BoundedReadStatus::TooLarge:
      load.state = CrossSectionLoad::Refused;
      load.message = "横断面文件过大，无法打开!";
      return load;
    default:
      load.state = CrossSectionLoad::Refused;
      load.message = "无法打开横断面文件!";
      return load;
  }
  CrossSectionParse parse = ParseCrossSectionFile(bytes);
  // The parser signals failure only through a non-empty error, so this test must come before the
  // table is taken.
  if (!parse.error.empty()) {
    load.state = CrossSectionLoad::Refused;
    load.message = std::move(parse.error);
    return load;
  }
  load.state = CrossSectionLoad::Loaded;
  load.table = std::move(parse.table);
  return load;
}

std::string CrossSectionStatusText(const CrossSectionLoad& load) {
  switch (load.state) {
    case CrossSectionLoad::None: return "横断面: 无";
    case CrossSectionLoad::Loaded:
      return "横断面: " + FormatInt(static_cast<long long>(load.table.stations().size())) +
             "个断面";
    case CrossSectionLoad::Refused: return "横断面: " + load.message;
  }
  // Reached only when the state matches none of the cases above.
  return {};
}

bool SaveCrossSectionFile(const std::filesystem::path& path, const CrossSection& table) {
  return SaveFileReplacing(path, FormatCrossSectionFile(table));
}

}  // namespace kelvane
