// The LandXML reader on any bytes, and every alignment it finds through the import: records
// are whole control records, the superelevation gives a table that reads again, station
// equations follow each other, and the export of an import (with its equations) is a document
// that reads and imports again with as many equations. Every profile of an alignment goes
// through the profile import: it either refuses with a message or gives PVIs the profile check
// accepts, and their export, written and read again, imports to as many PVIs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/ControlRecord.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlProfile.hpp"
#include "exchange/LandXmlSuperelevation.hpp"
#include "exchange/LandXmlStations.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "fuzz/FuzzCheck.hpp"

namespace {

using namespace kelvane;

void CheckProfiles(const LandXmlDocument& document, const LandXmlAlignment& alignment) {
  for (const LandXmlProfAlign& prof : alignment.profiles) {
    const LandXmlProfileImport imported = ImportLandXmlProfile(document, alignment, prof.name);
    if (!imported.error.empty()) {
      FUZZ_CHECK(imported.pvis.empty());
      continue;
    }
    Profile profile;
    FUZZ_CHECK(profile.assign(imported.pvis).message.empty());
    LandXmlAlignment out;
    out.name = "fuzz";
    out.profiles.push_back(ExportLandXmlProfile(profile, "P"));
    LandXmlDocument again;
    std::string againError;
    FUZZ_CHECK(xml::ReadLandXml(xml::WriteLandXml(LandXmlDocumentFor(out, 0)), again, againError));
    FUZZ_CHECK(again.alignments.size() == 1 && again.alignments[0].profiles.size() == 1);
    FUZZ_CHECK(again.alignments[0].profiles[0].elements.size() == imported.pvis.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LandXmlDocument document;
  std::string error;
  if (!xml::ReadLandXml(bytes, document, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const LandXmlAlignment& alignment : document.alignments) {
    CheckProfiles(document, alignment);
    const LandXmlImport imported = ImportLandXmlAlignment(document, alignment);
    FUZZ_CHECK(imported.error.empty() || imported.records.empty());
    for (const std::string& record : imported.records)
      FUZZ_CHECK(record.size() == CONTROL_RECORD_SIZE);
    // Superelevation lines are a table the cross-section reader accepts again.
    const SuperelevationImport se =
        ImportLandXmlSuperelevation(document, alignment, imported.records, NormalSection{});
    if (!se.table.empty()) {
      const CrossSectionParse back = ParseCrossSectionFile(FormatCrossSectionFile(se.table));
      FUZZ_CHECK(back.error.empty() && back.table.stations().size() == se.table.stations().size());
    }
    const std::vector<StationEquation>& read = imported.staEquations;
    FUZZ_CHECK(EquationOrderProblem(read).empty());
    StationEquations equations;
    std::string why;
    FUZZ_CHECK(equations.assign(read, why));
    if (imported.records.size() < 2) continue;
    LandXmlExport exported = ExportLandXmlAlignment(imported.records, "fuzz");
    if (!exported.error.empty()) continue;
    exported.alignment.staEquations = ExportLandXmlStations(equations);
    LandXmlDocument again;
    std::string againError;
    FUZZ_CHECK(xml::ReadLandXml(xml::WriteLandXml(LandXmlDocumentFor(exported.alignment, 0)),
                                again, againError));
    FUZZ_CHECK(again.alignments.size() == 1);
    FUZZ_CHECK(again.alignments[0].staEquations.size() == equations.size());
    // What the export writes, the import takes.
    const LandXmlImport reimported = ImportLandXmlAlignment(again, again.alignments.front());
    FUZZ_CHECK(reimported.error.empty());
  }
  return 0;
}
