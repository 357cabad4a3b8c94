#pragma once
// LandXML alignments as plain data, between the XML layer (which only finds elements and
// copies their texts) and the logic (which reads numbers and makes control records).

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class LandXmlElementKind { Line, Curve, Spiral };

/// One element of <CoordGeom>. Attribute and point texts are as the file has them (ASCII);
/// an absent attribute or point is the empty text.
struct LandXmlElement {
  LandXmlElementKind kind = LandXmlElementKind::Line;
  std::string length;
  std::string radius;       ///< Curve
  std::string radiusStart;  ///< Spiral; "INF" for an infinite radius
  std::string radiusEnd;    ///< Spiral
  std::string rot;          ///< "cw" or "ccw"
  std::string spiType;      ///< Spiral
  // Points: "northing easting [elevation]".
  std::string start;
  std::string end;
  std::string center;  ///< Curve
  std::string pi;      ///< Curve and Spiral
};

/// One <StaEquation> of an alignment: its attribute texts, empty when absent.
struct LandXmlStaEquation {
  std::string staBack;
  std::string staAhead;
  std::string staInternal;
};

struct LandXmlAlignment {
  std::string name;  ///< GBK
  std::string staStart;
  std::string length;
  std::vector<LandXmlElement> elements;  ///< in file order
  int stationEquations = 0;              ///< <StaEquation> elements
  std::vector<LandXmlStaEquation> staEquations;  ///< the first ones, in file order
  std::vector<std::string> skipped;      ///< distinct names of other <CoordGeom> children
};

struct LandXmlDocument {
  std::string unitSystem;  ///< "Metric", "Imperial", or empty without <Units>
  std::string linearUnit;  ///< "meter", "foot", "USSurveyFoot", ...
  std::string date;        ///< written as the root's date attribute, "YYYY-MM-DD"
  std::string time;        ///< written as the root's time attribute, "hh:mm:ss"
  std::vector<LandXmlAlignment> alignments;
};

/// The XML side, installed by a program that links it (the logic does not parse XML).
struct LandXmlCodec {
  /// Fills `document` from a file's bytes; false with a GBK message in `error`.
  bool (*read)(std::string_view bytes, LandXmlDocument& document, std::string& error);
  /// The file's bytes (UTF-8, CR LF line ends).
  std::string (*write)(const LandXmlDocument& document);
};

/// Installs the codec the window uses; nullptr removes it.
void SetLandXmlCodec(const LandXmlCodec* codec);
/// The installed codec, nullptr when none.
const LandXmlCodec* GetLandXmlCodec();

/// Largest LandXML file read, in bytes.
inline constexpr std::size_t MAX_LANDXML_BYTES = 64u << 20;

}  // namespace kelvane
