#pragma once
// A LandXML alignment given only by <AlignPIs>: its intersection points, radii and spiral
// lengths, turned into the road by the JD computation.

#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"

namespace kelvane {

/// The records of an alignment without <CoordGeom> elements from its <AlignPIs>: the first
/// and the last AlignPI are the start and the end point, each one between a JD with the radius
/// of its <Curve1> and the lengths of its <InSpiral> and <OutSpiral> (0 when absent), the
/// start chainage `staStart`, lengths in the document's unit. Refused: an unknown unit, a PI
/// that cannot be read, a compound curve (<Curve2>, <Curve3>), and every refusal of the JD
/// computation.
LandXmlImport ImportLandXmlPis(const LandXmlDocument& document, const LandXmlAlignment& alignment);

}  // namespace kelvane
