#pragma once
// Station equations of a LandXML alignment (<StaEquation staBack staAhead staInternal>) to the
// equations of NAME.kvb and back.

#include <string>
#include <vector>

#include "exchange/LandXml.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {

/// The alignment's equations in metres, in the order of their internal stations (the length
/// along the road, which the import's chainages are). Where staInternal is given the back
/// station follows from it (a staBack that differs by more than a millimetre is told); without
/// it staBack is taken. An equation without staAhead, or without both of the others, or with a
/// number that cannot be read is left out with a warning; equations that cannot follow each
/// other leave none, with a warning. Warnings are GBK.
std::vector<StationEquation> ImportLandXmlStations(const LandXmlDocument& document,
                                                   const LandXmlAlignment& alignment,
                                                   std::vector<std::string>& warnings);

/// The <StaEquation> texts of `equations` (metres): staBack, staAhead and staInternal.
std::vector<LandXmlStaEquation> ExportLandXmlStations(const StationEquations& equations);

}  // namespace kelvane
