// import-landxml and export-landxml: LandXML alignments to control data files and back.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
#include "control/BoundedRead.hpp"
#include "control/ControlFile.hpp"
#include "control/FileSave.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlStations.hpp"
#include "road/StationEquationFile.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

struct Options {
  std::string input;
  std::string output;
  std::string alignment;
  bool hasAlignment = false;
};

/// FILE [--alignment NAME] -o OUT; false with the reason in `why`.
bool ParseOptions(const Args& args, bool allowAlignment, Options& o, std::string& why) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) return why = a + " needs a file name", false;
      o.output = args[++i];
    } else if (allowAlignment && a == "--alignment") {
      if (i + 1 >= args.size()) return why = "--alignment needs a name", false;
      o.alignment = args[++i];
      o.hasAlignment = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return why = "unknown option " + a, false;
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return why = "more than one input file", false;
    }
  }
  if (o.input.empty()) return why = "no input file", false;
  if (o.output.empty()) return why = "no output file (-o)", false;
  return true;
}

void PrintNames(Io& io, const LandXmlDocument& document) {
  for (const LandXmlAlignment& a : document.alignments) {
    PrintGbk(io.out, a.name);
    std::fputc('\n', io.out);
  }
}

}  // namespace

int RunImportLandXml(const Args& args, Io& io) {
  const Command& self = *FindCommand("import-landxml");
  Options o;
  std::string why;
  if (!ParseOptions(args, true, o, why)) return UsageError(io, self, why);

  std::string bytes;
  switch (ReadBoundedFile(o.input, MAX_LANDXML_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: PrintMessage(io, "LandXML文件过大!"); return EXIT_REFUSED;
    default: PrintMessage(io, "无法读取文件!"); return EXIT_REFUSED;
  }
  LandXmlDocument document;
  std::string error;
  if (!xml::ReadLandXml(bytes, document, error)) {
    PrintMessage(io, error);
    return EXIT_REFUSED;
  }
  if (document.alignments.empty()) {
    PrintMessage(io, "文件中没有线路(Alignment)!");
    return EXIT_REFUSED;
  }
  const LandXmlAlignment* chosen = nullptr;
  if (o.hasAlignment) {
    const std::string wanted = Utf8ToGbk(o.alignment);
    for (const LandXmlAlignment& a : document.alignments)
      if (a.name == wanted) {
        chosen = &a;
        break;
      }
    if (!chosen) {
      PrintMessage(io, "文件中没有名为“" + wanted + "”的线路。文件中的线路：");
      PrintNames(io, document);
      return EXIT_USAGE;
    }
  } else if (document.alignments.size() > 1) {
    PrintMessage(io, "文件中有多条线路，请用 --alignment NAME 选择一条：");
    PrintNames(io, document);
    return EXIT_USAGE;
  } else {
    chosen = &document.alignments.front();
  }

  const LandXmlImport imported = ImportLandXmlAlignment(document, *chosen);
  for (const std::string& warning : imported.warnings) PrintMessage(io, warning);
  std::vector<std::string> stationWarnings;
  const std::vector<StationEquation> equations =
      ImportLandXmlStations(document, *chosen, stationWarnings);
  for (const std::string& warning : stationWarnings) PrintMessage(io, warning);
  if (!imported.error.empty()) {
    PrintMessage(io, imported.error);
    return EXIT_REFUSED;
  }
  if (!SaveFileReplacing(o.output, ComposeControlFile(std::time(nullptr), imported.records)) ||
      !SaveEquationsBeside(o.output, equations)) {
    PrintMessage(io, "文件保存失败!");
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

int RunExportLandXml(const Args& args, Io& io) {
  const Command& self = *FindCommand("export-landxml");
  Options o;
  std::string why;
  if (!ParseOptions(args, false, o, why)) return UsageError(io, self, why);

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(o.input, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (!notice.empty()) PrintMessage(io, notice);
  const std::string name = Utf8ToGbk(std::filesystem::path(o.input).stem().string());
  LandXmlExport exported = ExportLandXmlAlignment(records, name);
  if (!exported.error.empty()) {
    PrintMessage(io, exported.error);
    return EXIT_REFUSED;
  }
  // The station equations of NAME.kvb beside the control file go with the alignment.
  if (const std::filesystem::path kvb = EquationFileFor(o.input); std::filesystem::exists(kvb)) {
    StationEquations equations;
    if (!LoadEquationFile(kvb, equations, message)) {
      PrintMessage(io, message);
      return EXIT_REFUSED;
    }
    exported.alignment.staEquations = ExportLandXmlStations(equations);
  }
  const LandXmlDocument document =
      LandXmlDocumentFor(std::move(exported.alignment), static_cast<long long>(std::time(nullptr)));
  if (!SaveFileReplacing(o.output, xml::WriteLandXml(document))) {
    PrintMessage(io, "文件保存失败!");
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
