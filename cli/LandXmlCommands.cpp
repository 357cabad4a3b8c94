// import-landxml and export-landxml: LandXML alignments to control data files and back.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
#include "cli/CrossSectionImport.hpp"
#include "cli/Options.hpp"
#include "cli/Output.hpp"
#include "control/BoundedRead.hpp"
#include "control/ControlFile.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlNames.hpp"
#include "exchange/LandXmlProfile.hpp"
#include "exchange/LandXmlStations.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "road/ProfileFile.hpp"
#include "road/StationEquationFile.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

// A value is expected unless the entry says false, as --force does. The first name of an entry is
// the key the parser stores under, so "--output" is also looked up as "-o".
const OptionSpec IMPORT_OPTIONS[] = {{"-o", true, "--output"}, {"--alignment"}, {"--force", false},
                                     {"--profile"}, {"--crown"}, {"--width"}};
const OptionSpec EXPORT_OPTIONS[] = {{"-o", true, "--output"}};

/// FILE and its options, -o required; false with the status of the usage error.
bool ParseOptions(const Args& args, std::span<const OptionSpec> options, Io& io,
                  const Command& self, ParsedArgs& parsed, int& status) {
  if (!ParseCommandLine(args, options, io, self, 1, 1, "input file", parsed, status)) return false;
  // ParseCommandLine does not know which options are required, so -o is tested here. Both commands
  // can then read its value without asking again.
  if (parsed.has("-o")) return true;
  status = UsageError(io, self, "no output file (-o)");
  return false;
}

/// The names as --alignment takes them, one a line (UTF-8, as the file writes them).
void PrintNames(Io& io, const LandXmlDocument& document) {
  for (const LandXmlAlignmentChoice& choice : LandXmlAlignmentChoices(document)) {
    std::fwrite(choice.selector.data(), 1, choice.selector.size(), io.out);
    std::fputc('\n', io.out);
  }
}

}  // namespace

// Opens the output first, then reads the document, picks one alignment and converts its line,
// profile and superelevation. The control data file is put in place only after all of these have
// passed. The files beside it follow in the order profile, station equations, cross-section; if
// one of them fails, the run ends with EXIT_REFUSED but the files already written stay.
int RunImportLandXml(const Args& args, Io& io) {
  const Command& self = *FindCommand("import-landxml");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseOptions(args, IMPORT_OPTIONS, io, self, parsed, status)) return status;
  const std::string& input = parsed.operands.front();

  // An existing control data file is replaced only when asked to (the window asks first).
  Output output(io, parsed.find("-o"), /*syncToDisk=*/true);
  std::string message;
  const std::string inputs[] = {input};
  // Without --force an existing file is refused here, before the possibly large input is read.
  if (!output.open(inputs, !parsed.has("--force"), message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }

  std::string bytes;
  // The size limit has its own message; each other failure is reported as an unreadable file.
  switch (ReadBoundedFile(input, MAX_LANDXML_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge:
      PrintMessage(io, Named("LandXML文件过大!", input));
      return EXIT_REFUSED;
    default: PrintMessage(io, Named("无法读取文件!", input)); return EXIT_REFUSED;
  }
  LandXmlDocument document;
  std::string error;
  if (!xml::ReadLandXml(bytes, document, error)) {
    PrintMessage(io, Named(error, input));
    return EXIT_REFUSED;
  }
  if (document.alignments.empty()) {
    PrintMessage(io, Named("文件中没有线路(Alignment)!", input));
    return EXIT_REFUSED;
  }
  // Set by the Found case or by the branch for a single alignment. The other outcomes list the
  // names and return, so the pointer is set by the time it is dereferenced below.
  const LandXmlAlignment* chosen = nullptr;
  if (parsed.has("--alignment")) {
    std::size_t index = 0;
    // The GBK text serves the messages only; the search takes the argument as it was typed.
    const std::string shown = Utf8ToGbkMarked(parsed.value("--alignment"));
    switch (FindLandXmlAlignment(document, parsed.value("--alignment"), index)) {
      case LandXmlFind::Found: chosen = &document.alignments[index]; break;
      case LandXmlFind::Missing:
        PrintMessage(io, "文件中没有名为“" + shown + "”的线路。文件中的线路：");
        PrintNames(io, document);
        return EXIT_USAGE;
      // With two alignments named A, the message tells the user to pick one as A#k, and the list
      // below it shows the selectors to choose from.
      case LandXmlFind::Ambiguous:
        PrintMessage(io, "文件中有多条名为“" + shown + "”的线路，请用 --alignment " + shown +
                             "#k 选择其中一条：");
        PrintNames(io, document);
        return EXIT_USAGE;
    }
  } else if (document.alignments.size() > 1) {
    // The choice is left to the user rather than falling to the first alignment; only a file with
    // a single one needs no --alignment.
    PrintMessage(io, "文件中有多条线路，请用 --alignment NAME 选择一条：");
    PrintNames(io, document);
    return EXIT_USAGE;
  } else {
    chosen = &document.alignments.front();
  }

  const LandXmlImport imported = ImportLandXmlAlignment(document, *chosen);
  // Printed before the error test, so a refused alignment still shows the warnings gathered on the
  // way.
  for (const std::string& warning : imported.warnings) PrintMessage(io, warning);
  if (!imported.error.empty()) {
    PrintMessage(io, Named(imported.error, input));
    return EXIT_REFUSED;
  }
  // The alignment's profile goes to OUT.kvz beside OUT.kvd (not with -o -).
  const LandXmlProfileImport profile =
      ImportLandXmlProfile(document, *chosen, Utf8ToGbk(parsed.value("--profile")));
  for (const std::string& warning : profile.warnings) PrintMessage(io, warning);
  // Comes before the commit, so a profile that cannot be used stops the run while the old control
  // data file is still there.
  if (!profile.error.empty()) {
    PrintMessage(io, Named(profile.error, input));
    return EXIT_REFUSED;
  }
  PlannedCrossSection crossSection;
  // Each false return of the plan has set `status`, either to the usage error or to EXIT_REFUSED,
  // so it is passed on as it is.
  if (!PlanCrossSection(io, parsed, document, *chosen, imported.records, crossSection, status))
    return status;
  output.write(ComposeControlFile(std::time(nullptr), imported.records));
  if (!output.commit(message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  // The profile's path is derived from the -o argument, so there is none with "-o -". An alignment
  // without profile points writes no file here.
  if (!profile.pvis.empty() && output.kind() == Output::Kind::File) {
    const std::filesystem::path kvz = ProfilePathFor(parsed.value("-o"));
    if (!SaveProfileFile(kvz, profile.pvis)) {
      PrintMessage(io, Named("纵断面文件保存失败!", kvz.string()));
      // The control data file has been committed by now and stays; the exit status alone tells a
      // script that the set is incomplete.
      return EXIT_REFUSED;
    }
  }
  // The station equations go to OUT.kvb likewise.
  if (output.kind() == Output::Kind::File &&
      !SaveEquationsBeside(parsed.value("-o"), imported.staEquations)) {
    PrintMessage(io, Named("断链文件保存失败!",
                           EquationFileFor(parsed.value("-o")).string()));
    return EXIT_REFUSED;
  }
  // Also reached when no cross-section was planned, in which case the call returns true at once.
  return WriteCrossSection(io, crossSection) ? EXIT_OK : EXIT_REFUSED;
}

// Gathers the records, the profile and the station equations into one document and turns it into
// text in memory. The output is written only at the end, so a refusal on the way leaves an old
// file as it was.
int RunExportLandXml(const Args& args, Io& io) {
  const Command& self = *FindCommand("export-landxml");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseOptions(args, EXPORT_OPTIONS, io, self, parsed, status)) return status;
  const std::string& input = parsed.operands.front();

  Output output(io, parsed.find("-o"), /*syncToDisk=*/true);
  std::string message;
  const std::string inputs[] = {input};
  // The export has no --force: an existing output is replaced, but one that is the control file
  // being read is refused.
  if (!output.open(inputs, false, message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  std::vector<std::string> records;
  std::string notice;
  if (!LoadControlRecords(input, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  // Empty unless the file was read line by line; the export goes on either way.
  if (!notice.empty()) PrintMessage(io, notice);
  // The alignment is named after the input file without folder and extension, so "road/line1.kvd"
  // gives "line1". The profile gets the same name.
  const std::string name = Utf8ToGbk(std::filesystem::path(input).stem().string());
  LandXmlExport exported = ExportLandXmlAlignment(records, name);
  if (!exported.error.empty()) {
    PrintMessage(io, Named(exported.error, input));
    return EXIT_REFUSED;
  }
  // The profile of FILE.kvz beside FILE.kvd goes with it.
  const ProfileLoad profile = LoadProfileFile(ProfilePathFor(input));
  // A profile that was refused costs only a message and the export goes on without it. States
  // other than these two add nothing and print nothing.
  if (profile.state == ProfileLoad::Loaded)
    exported.alignment.profiles.push_back(ExportLandXmlProfile(profile.profile, name));
  else if (profile.state == ProfileLoad::Refused)
    PrintMessage(io, "纵断面未导出: " + profile.message);
  // The station equations of FILE.kvb beside it go with the alignment.
  if (const std::filesystem::path kvb = EquationFileFor(input); std::filesystem::exists(kvb)) {
    StationEquations equations;
    // Stricter than for the profile: an equation file that exists but cannot be loaded stops the
    // export.
    if (!LoadEquationFile(kvb, equations, message)) {
      PrintMessage(io, Named(message, kvb.string()));
      return EXIT_REFUSED;
    }
    exported.alignment.staEquations = ExportLandXmlStations(equations);
  }
  // Moves the alignment out of `exported`, so the profile and the equations have to be added
  // before this point.
  const LandXmlDocument document =
      LandXmlDocumentFor(std::move(exported.alignment), static_cast<long long>(std::time(nullptr)));
  const std::string xmlBytes = xml::WriteLandXml(document);
  // Measured on the finished text and before anything is written, so a document over the limit
  // does not replace an old file.
  if (const std::string tooLarge = LandXmlExportSizeError(xmlBytes.size()); !tooLarge.empty()) {
    PrintMessage(io, tooLarge);
    return EXIT_REFUSED;
  }
  output.write(xmlBytes);
  if (!output.commit(message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
