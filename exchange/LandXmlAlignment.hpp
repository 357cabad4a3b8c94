#pragma once
// LandXML alignments to control records and back, without XML: the element texts are read
// as numbers here, and the export's points come from the program's own segment evaluation.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/LandXml.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {

/// Control records made from one alignment.
struct LandXmlImport {
  std::vector<std::string> records;   ///< 58-byte control records; empty when refused
  std::vector<std::string> warnings;  ///< GBK, one per finding; the import still stands
  std::string error;                  ///< GBK; not empty when the alignment is refused
  /// The alignment's station equations (<StaEquation>) in travel order; none without.
  std::vector<StationEquation> staEquations;
};

/// Metres per unit of the document's linear unit; 0 for a unit that is not a length known
/// here. Metres without <Units>.
double LandXmlMetresPerUnit(const LandXmlDocument& document);

/// One record per element start and a "终点" record at the end. Chainage = staStart plus the
/// element lengths so far; X = northing, Y = easting; numbers "%.3lf" in metres. An element
/// whose start and end chainage texts are equal is dropped with a warning. Refused: an
/// unknown unit, a spiral type other than clothoid, missing or unreadable geometry, a number
/// too wide for its field.
LandXmlImport ImportLandXmlAlignment(const LandXmlDocument& document,
                                     const LandXmlAlignment& alignment);

/// The alignment of a control table.
struct LandXmlExport {
  LandXmlAlignment alignment;
  std::string error;  ///< GBK; not empty when the records cannot be exported
};

/// The records (control rows 1 to n) as one alignment named `name` (GBK), in chainage order:
/// per element a Line, a Curve with centre and PI, or a clothoid Spiral with PI; start and
/// end points are the records' own points.
LandXmlExport ExportLandXmlAlignment(const std::vector<std::string>& records,
                                     std::string_view name);

/// A document in metres holding `alignment`, dated with the local time `when`.
LandXmlDocument LandXmlDocumentFor(LandXmlAlignment alignment, long long when);

}  // namespace kelvane
