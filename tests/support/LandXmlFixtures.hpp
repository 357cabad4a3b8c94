#pragma once
// A hand-written LandXML alignment and the control records it stands for.
//
// The road: a straight, a clothoid into a right curve of 500 m and out again, a straight, the
// same to the left with 400 m, and a last straight. Its points come from a numerical
// integration of the curvature (midpoint rule, 200000 steps per element), independent of the
// program's series, and are written to the micrometre.

#include <string>
#include <string_view>
#include <vector>

#include "control/ControlRecord.hpp"

namespace kelvane::testing {

inline constexpr const char* LANDXML_1_2 = "http://www.landxml.org/schema/LandXML-1.2";

inline constexpr const char* METRIC_UNITS =
    R"(<Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>)";

/// The <CoordGeom> children of the road, in metres.
inline constexpr const char* ROAD_ELEMENTS = R"(
<Line length="100"><Start>3401000.000000 501000.000000</Start><End>3401100.000000 501000.000000</End></Line>
<Spiral length="80" radiusStart="INF" radiusEnd="500" rot="cw" spiType="clothoid"><Start>3401100.000000 501000.000000</Start><PI>3401153.351224 501000.000000</PI><End>3401179.948815 501002.132358</End></Spiral>
<Curve rot="cw" radius="500" length="150"><Start>3401179.948815 501002.132358</Start><Center>3401139.991468 501500.533211</Center><End>3401325.451703 501036.200894</End><PI>3401255.274737 501008.171321</PI></Curve>
<Spiral length="80" radiusStart="500" radiusEnd="INF" rot="cw" spiType="clothoid"><Start>3401325.451703 501036.200894</Start><PI>3401350.231198 501046.098139</PI><End>3401398.036695 501069.783314</End></Spiral>
<Line length="120"><Start>3401398.036695 501069.783314</Start><End>3401505.562995 501123.057087</End></Line>
<Spiral length="60" radiusStart="INF" radiusEnd="400" rot="ccw" spiType="clothoid"><Start>3401505.562995 501123.057087</Start><PI>3401541.415661 501140.820246</PI><End>3401559.961565 501148.335455</End></Spiral>
<Curve rot="ccw" radius="400" length="90"><Start>3401559.961565 501148.335455</Start><Center>3401710.185220 500777.616082</Center><End>3401646.457937 501172.506995</End><PI>3401601.844337 501165.307276</PI></Curve>
<Spiral length="60" radiusStart="400" radiusEnd="INF" rot="ccw" spiType="clothoid"><Start>3401646.457937 501172.506995</Start><PI>3401666.213066 501175.695067</PI><End>3401706.080403 501179.091976</End></Spiral>
<Line length="50"><Start>3401706.080403 501179.091976</Start><End>3401755.899887 501183.336860</End></Line>
)";

/// An <Alignment> with the given name, staStart and <CoordGeom> children.
inline std::string AlignmentXml(std::string_view name, std::string_view elements,
                                std::string_view staStart = "0") {
  return "<Alignment name=\"" + std::string(name) + "\" length=\"790\" staStart=\"" +
         std::string(staStart) + "\"><CoordGeom>" + std::string(elements) +
         "</CoordGeom></Alignment>";
}

/// A whole file: the root in namespace `ns` (none when empty), `units`, then `alignments`
/// inside <Alignments>.
inline std::string LandXmlFile(std::string_view alignments, std::string_view ns = LANDXML_1_2,
                               std::string_view units = METRIC_UNITS) {
  std::string root = "<LandXML";
  if (!ns.empty()) root += " xmlns=\"" + std::string(ns) + "\"";
  root += " version=\"1.2\" date=\"2026-12-22\" time=\"10:00:00\">";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + root + std::string(units) +
         "<Alignments>" + std::string(alignments) + "</Alignments></LandXML>\r\n";
}

/// The road as a file with one alignment "G1".
inline std::string RoadFile() {
  return LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS));
}

/// The records of the road.
inline std::vector<std::string> RoadRecords() {
  return {
      ControlRecord::compose("0.000", "直线", "∞", "3401000.000", "501000.000"),
      ControlRecord::compose("100.000", "缓和曲线", "∞", "3401100.000", "501000.000"),
      ControlRecord::compose("180.000", "圆曲线", "500.000", "3401179.949", "501002.132"),
      ControlRecord::compose("330.000", "缓和曲线", "500.000", "3401325.452", "501036.201"),
      ControlRecord::compose("410.000", "直线", "∞", "3401398.037", "501069.783"),
      ControlRecord::compose("530.000", "缓和曲线", "-∞", "3401505.563", "501123.057"),
      ControlRecord::compose("590.000", "圆曲线", "-400.000", "3401559.962", "501148.335"),
      ControlRecord::compose("680.000", "缓和曲线", "-400.000", "3401646.458", "501172.507"),
      ControlRecord::compose("740.000", "直线", "∞", "3401706.080", "501179.092"),
      ControlRecord::compose("790.000", "终点", "∞", "3401755.900", "501183.337"),
  };
}

/// A short second alignment: two straights.
inline constexpr const char* SHORT_ELEMENTS = R"(
<Line length="30"><Start>100 200</Start><End>130 200</End></Line>
<Line length="40"><Start>130 200</Start><End>130 240</End></Line>
)";

inline std::vector<std::string> ShortRecords(const char* firstChainage = "1000.000",
                                             const char* secondChainage = "1030.000",
                                             const char* endChainage = "1070.000") {
  return {
      ControlRecord::compose(firstChainage, "直线", "∞", "100.000", "200.000"),
      ControlRecord::compose(secondChainage, "直线", "∞", "130.000", "200.000"),
      ControlRecord::compose(endChainage, "终点", "∞", "130.000", "240.000"),
  };
}

}  // namespace kelvane::testing
