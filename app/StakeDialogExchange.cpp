// Commands that exchange data with other programs: LandXML import and export, and the
// results as a DXF drawing or a point list.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AlignmentDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/BoundedRead.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlStations.hpp"
#include "exchange/PointList.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* LANDXML_FILTER = "LandXML (*.xml)|*.xml||";
constexpr const char* KVD_FILTER = "Data Files (*.kvd)|*.kvd||";
/// Findings shown in one message; the rest are counted.
constexpr std::size_t MAX_SHOWN_WARNINGS = 15;


std::vector<std::string> Rows(ui::Window& window, int id) {
  std::vector<std::string> rows;
  const int count = window.rowCount(id);
  rows.reserve(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  for (int row = 1; row < count; ++row) rows.push_back(window.rowText(id, row));
  return rows;
}

/// A file name without its last extension.
std::string Stem(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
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
    for (std::size_t i = 0; i < document.alignments.size(); ++i) {
      const std::string& name = document.alignments[i].name;
      names.push_back(name.empty() ? "(未命名" + FormatInt(static_cast<long long>(i + 1)) + ")"
                                   : name);
    }
    AlignmentDialog dialog(std::move(names));
    if (toolkit_.runModal(ui::ALIGNMENT_DIALOG, dialog) != ui::IDOK || dialog.chosen < 0) return;
    index = static_cast<std::size_t>(dialog.chosen);
  }

  const LandXmlImport imported = ImportLandXmlAlignment(document, document.alignments[index]);
  if (!imported.error.empty()) {
    message(imported.error.c_str());
    return;
  }
  std::vector<std::string> warnings = imported.warnings;
  std::vector<StationEquation> staEquations =
      ImportLandXmlStations(document, document.alignments[index], warnings);
  if (!warnings.empty()) message(JoinWarnings(warnings).c_str());
  const std::string question = "将用导入的" +
                               FormatInt(static_cast<long long>(imported.records.size())) +
                               "条记录替换控制数据，是否继续?";
  if (message(question.c_str(), ui::Buttons::YesNo) != ui::IDYES) return;
  if (controlSaved == 0 &&
      message("控制数据已经改变，需要保存吗?", ui::Buttons::YesNo) == ui::IDYES) {
    onSaveControl();
    if (controlSaved == 0) return;
  }
  // Without an open control data file the records need one to be saved into later.
  if (controlPath.empty()) {
    ui::FileDialogRequest target;
    target.open = false;
    target.filter = KVD_FILTER;
    target.defaultExtension = "kvd";
    target.defaultName = Stem(choice.name) + CONTROL_FILE_EXTENSION;
    const ui::FileChoice kvd = toolkit_.fileDialog(target);
    if (kvd.path.empty()) return;
    controlPath = kvd.path;
    fileName = kvd.name;
  }

  window_->truncateRows(ID_CONTROL_LIST, 1);
  window_->reserveRows(ID_CONTROL_LIST, imported.records.size(), CONTROL_RECORD_SIZE);
  for (const std::string& record : imported.records)
    window_->insertRow(ID_CONTROL_LIST, -1, record);
  controlSaved = 0;
  adoptEquations(std::move(staEquations));
  segmentCount = static_cast<int>(imported.records.size());
  window_->setEnabled(ID_SAVE_CONTROL, true);
  window_->setEnabled(ID_DELETE, false);
  transfer(ui::Direction::ToWindow);
}

void StakeDialog::onExportLandXml() {
  transfer(ui::Direction::ToMembers);
  const LandXmlCodec* codec = GetLandXmlCodec();
  if (!codec) {
    message("LandXML功能不可用!");
    return;
  }
  const std::string name = fileName.empty() ? std::string("Kelvane") : Stem(fileName);
  LandXmlExport exported = ExportLandXmlAlignment(Rows(*window_, ID_CONTROL_LIST), name);
  if (!exported.error.empty()) {
    message(exported.error.c_str());
    return;
  }
  exported.alignment.staEquations = ExportLandXmlStations(equations);
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = LANDXML_FILTER;
  request.defaultExtension = "xml";
  request.defaultName = name + ".xml";
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  const LandXmlDocument document =
      LandXmlDocumentFor(std::move(exported.alignment), static_cast<long long>(toolkit_.now()));
  if (!SaveFileReplacing(choice.path, codec->write(document))) message("文件保存失败!");
}

void StakeDialog::savePointExport(const ui::FileChoice& choice) {
  if (resultMode == SettingOut) {
    message(POINT_EXPORT_NEEDS_COORDINATES);
    return;
  }
  const bool dxf = choice.filterIndex == DXF_FILTER_INDEX;
  // The dialog's default name ends in the tables' extension; the file gets its own.
  std::filesystem::path path = choice.path;
  if (path.extension() == ".txt" || path.extension() == ".TXT") {
    path.replace_extension(dxf ? ".dxf" : ".dat");
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        message("文件已存在，是否覆盖?", ui::Buttons::YesNo) != ui::IDYES)
      return;
  }
  const std::vector<std::string> rows = Rows(*window_, ID_RESULT_LIST);
  const std::string bytes =
      dxf ? DxfFromResults(rows, Rows(*window_, ID_CONTROL_LIST), &equations)
          : PointListFromResults(rows);
  FileReplacer file(path, /*syncToDisk=*/false);
  file.write(bytes);
  if (!file.commit()) {
    message("文件保存失败!");
    return;
  }
  resultsSaved = 1;
}

}  // namespace kelvane
