#pragma once
// The superelevation of a LandXML alignment as cross-section lines: the normal crown and the
// widths come from the user, the critical stations and the full superelevation from the file,
// the side that rises from the turn of the imported curves.

#include <string>
#include <vector>

#include "exchange/LandXml.hpp"
#include "road/CrossSection.hpp"

namespace kelvane {

/// The cross-section around the superelevation's stations.
struct NormalSection {
  double crown = -2.0;       ///< percent, the normal cross-fall of both sides (its sign ignored)
  double leftWidth = 3.75;   ///< metres
  double rightWidth = 3.75;  ///< metres
};

struct SuperelevationImport {
  CrossSection table;                 ///< empty when the alignment has no superelevation
  std::vector<std::string> warnings;  ///< GBK; the import still stands
  std::string error;                  ///< GBK; not empty when refused
};

/// Lines of NAME.kvc for the <Superelevation> elements of `alignment`, against the control
/// `records` imported from it (their chainages and turns). Each element gives, where its
/// station is present: the normal crown at BeginRunoutSta and EndofRunoutSta; the outside of
/// the curve level at BeginRunoffSta and StartofRunoutSta; the reverse crown (outside at +crown)
/// between them and the full superelevation when that is steeper than the crown; the full
/// superelevation, outside rising, inside falling, from FullSuperSta to RunoffSta. All linear.
/// An element without a curve under it or with stations out of order is left out with a
/// warning; a station given twice keeps its first line.
SuperelevationImport ImportLandXmlSuperelevation(const LandXmlDocument& document,
                                                 const LandXmlAlignment& alignment,
                                                 const std::vector<std::string>& records,
                                                 const NormalSection& normal);

}  // namespace kelvane
