// Commands that exchange data with other programs: LandXML import and export, and the
// results as a DXF drawing, a point list or an instrument file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AlignmentDialog.hpp"
#include "app/FileStem.hpp"
#include "app/StakeDialog.hpp"
#include "control/BoundedRead.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlNames.hpp"
#include "exchange/LandXmlSuperelevation.hpp"
#include "road/CrossSectionFile.hpp"
#include "exchange/LandXmlStations.hpp"
#include "exchange/PointList.hpp"
#include "exchange/StakeExport.hpp"
#include "road/StationEquationFile.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* LANDXML_FILTER = "LandXML 文件 (*.xml)|*.xml||";
/// Findings shown in one message; the rest are counted.
constexpr std::size_t MAX_SHOWN_WARNINGS = 15;


std::vector<std::string> Rows(ui::Window& window, int id) {
  std::vector<std::string> rows;
  const int count = window.rowCount(id);
  rows.reserve(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  for (int row = 1; row < count; ++row) rows.push_back(window.rowText(id, row));
  return rows;
}

/// The name of the file an alignment is imported into: the alignment's name where it has one
/// that can name a file, `fallback` otherwise. Bytes that no file name may hold become "_".
std::string ImportFileStem(const std::string& alignment, const std::string& fallback) {
  std::string stem;
  for (std::size_t i = 0; i < alignment.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(alignment[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < alignment.size()) {  // a GBK pair stays whole
      stem += alignment.substr(i, 2);
      ++i;
    } else {
      stem += c < 0x20 || c == 0x7F || c == '/' || c == '\\' ? '_' : static_cast<char>(c);
    }
  }
  const std::size_t first = stem.find_first_not_of(" .");
  if (first == std::string::npos) return fallback;
  stem.erase(0, first);
  stem.erase(stem.find_last_not_of(' ') + 1);
  return stem;
}

std::string JoinWarnings(const std::vector<std::string>& warnings) {
  std::string text = "导入时发现以下情况：";
  for (std::size_t i = 0; i < warnings.size() && i < MAX_SHOWN_WARNINGS; ++i)
    text += "\n" + warnings[i];
  if (warnings.size() > MAX_SHOWN_WARNINGS)
    text += "\n另有" + FormatInt(static_cast<long long>(warnings.size() - MAX_SHOWN_WARNINGS)) +
            "条未列出。";
  return text;
}

}  // namespace

void StakeDialog::onImportLandXml() {
  transfer(ui::Direction::ToMembers);
  const LandXmlCodec* codec = GetLandXmlCodec();
  if (!codec) {
    message("LandXML功能不可用!");
    return;
  }
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = LANDXML_FILTER;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;

  std::string bytes;
  switch (ReadBoundedFile(choice.path, MAX_LANDXML_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: message("LandXML文件过大!"); return;
    default: message("无法读取文件!"); return;
  }
  LandXmlDocument document;
  std::string error;
  if (!codec->read(bytes, document, error)) {
    message(error.c_str());
    return;
  }
  if (document.alignments.empty()) {
    message("文件中没有线路(Alignment)!");
    return;
  }
  std::size_t index = 0;
  if (document.alignments.size() > 1) {
    std::vector<std::string> names;
    for (LandXmlAlignmentChoice& choice : LandXmlAlignmentChoices(document))
      names.push_back(std::move(choice.label));
    AlignmentDialog dialog(std::move(names));
    if (toolkit_.runModal(ui::ALIGNMENT_DIALOG, dialog) != ui::IDOK || dialog.chosen < 0) return;
    index = static_cast<std::size_t>(dialog.chosen);
  }

  const LandXmlImport imported = ImportLandXmlAlignment(document, document.alignments[index]);
  if (!imported.error.empty()) {
    message(imported.error.c_str());
    return;
  }
  const LandXmlProfileImport profileImport =
      ImportLandXmlProfile(document, document.alignments[index]);
  if (!profileImport.error.empty()) {
    message(profileImport.error.c_str());
    return;
  }
  std::vector<std::string> warnings = imported.warnings;
  warnings.insert(warnings.end(), profileImport.warnings.begin(), profileImport.warnings.end());
  if (!warnings.empty()) message(JoinWarnings(warnings).c_str());
  const CrossSection crossSectionImport =
      importedCrossSection(document, document.alignments[index], imported.records);

  // The records become a control data file of their own; the open one is left as it is.
  ui::FileDialogRequest target;
  target.open = false;
  target.filter = CONTROL_SAVE_FILTER;
  target.defaultExtension = "kvd";
  target.defaultName = ImportFileStem(document.alignments[index].name, FileStem(choice.name)) +
                       CONTROL_FILE_EXTENSION;
  const ui::FileChoice kvd = toolkit_.fileDialog(target);
  if (kvd.path.empty()) return;
  // The window turns to the new file, so unsaved edits go to their own file first.
  if (!offerToSaveEdits()) return;
  if (!SaveFileReplacing(kvd.path, ComposeControlFile(toolkit_.now(), imported.records))) {
    message("文件保存失败!");
    return;
  }
  // The profile and the station equations are files of their own beside the new control
  // data file, read with it.
  if (!profileImport.pvis.empty() && !SaveProfileFile(ProfilePathFor(kvd.path), profileImport.pvis))
    message("纵断面文件保存失败!");
  if (!crossSectionImport.empty() &&
      !SaveCrossSectionFile(CrossSectionPathFor(kvd.path), crossSectionImport))
    message("横断面文件保存失败!");
  if (!SaveEquationsBeside(kvd.path, imported.staEquations)) message("断链文件保存失败!");
  controlSaved = 1;
  showControlFile(imported.records, kvd.path, kvd.name);
  window_->setEnabled(ID_DELETE, false);
}

void StakeDialog::onExportLandXml() {
  transfer(ui::Direction::ToMembers);
  const LandXmlCodec* codec = GetLandXmlCodec();
  if (!codec) {
    message("LandXML功能不可用!");
    return;
  }
  const std::string name = fileName.empty() ? std::string("Kelvane") : FileStem(fileName);
  LandXmlExport exported = ExportLandXmlAlignment(Rows(*window_, ID_CONTROL_LIST), name);
  if (!exported.error.empty()) {
    message(exported.error.c_str());
    return;
  }
  exported.alignment.staEquations = ExportLandXmlStations(equations);
  if (const Profile* p = stakeProfile())
    exported.alignment.profiles.push_back(ExportLandXmlProfile(*p, name));
  // A file the import could not read back is refused before a name is asked for.
  const LandXmlDocument document =
      LandXmlDocumentFor(std::move(exported.alignment), static_cast<long long>(toolkit_.now()));
  const std::string bytes = codec->write(document);
  if (const std::string tooLarge = LandXmlExportSizeError(bytes.size()); !tooLarge.empty()) {
    message(tooLarge.c_str());
    return;
  }
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = LANDXML_FILTER;
  request.defaultExtension = "xml";
  request.defaultName = name + ".xml";
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  if (!SaveFileReplacing(choice.path, bytes)) message("文件保存失败!");
}

void StakeDialog::savePointExport(const ui::FileChoice& choice) {
  InstrumentFilter instrument{};
  const bool toInstrument = FindInstrumentFilter(choice.filterIndex, instrument);
  if (resultMode == SettingOut) {
    message(toInstrument ? INSTRUMENT_EXPORT_NEEDS_COORDINATES : POINT_EXPORT_NEEDS_COORDINATES);
    return;
  }
  const bool dxf = choice.filterIndex == DXF_FILTER_INDEX;
  const std::vector<std::string> rows = Rows(*window_, ID_RESULT_LIST);
  std::string bytes;
  if (toInstrument) {
    // A point that does not fit the instrument's words refuses the file before any is written.
    std::string error;
    if (!InstrumentFileFromResults(rows, instrument.form, instrument.unit, bytes, error)) {
      message(error.c_str());
      return;
    }
  } else {
    bytes = dxf ? DxfFromResults(rows, Rows(*window_, ID_CONTROL_LIST), &equations)
                : PointListFromResults(rows);
  }
  // The dialog's default name ends in the tables' extension; the file gets its own.
  std::filesystem::path path = choice.path;
  if (path.extension() == ".txt" || path.extension() == ".TXT") {
    path.replace_extension(toInstrument ? instrument.extension : dxf ? ".dxf" : ".dat");
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        message("文件已存在，是否覆盖?", ui::Buttons::YesNo) != ui::IDYES)
      return;
  }
  FileReplacer file(path, /*syncToDisk=*/false);
  file.write(bytes);
  if (!file.commit()) {
    message("文件保存失败!");
    return;
  }
  resultsSaved = 1;
}

}  // namespace kelvane
