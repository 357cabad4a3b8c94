#pragma once
// LandXML alignments as plain data, between the XML layer (which only finds elements and
// copies their texts) and the logic (which reads numbers and makes control records).

#include <string>
#include <string_view>
#include <vector>

#include "exchange/LandXmlProfile.hpp"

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

/// One <AlignPI> of <AlignPIs>, texts as the file has them (empty when absent).
struct LandXmlPi {
  std::string point;      ///< <PI>: "northing easting [elevation]"
  std::string radius;     ///< <Curve1><Curve radius>
  std::string inSpiral;   ///< <InSpiral><Spiral length>
  std::string outSpiral;  ///< <OutSpiral><Spiral length>
  bool compound = false;  ///< it has a <Curve2> or <Curve3>
};

/// One <Superelevation> of an alignment: its station texts as the file has them (ASCII), an
/// absent one empty.
struct LandXmlSuperelevation {
  std::string staStart, staEnd;
  std::string beginRunout, beginRunoff, fullSuper, fullSuperelev, runoff, startOfRunout,
      endOfRunout;
};

struct LandXmlAlignment {
  std::string name;      ///< GBK; characters GBK cannot encode as "<U+XXXX>"
  std::string nameUtf8;  ///< as the file writes it
  std::string staStart;
  std::string length;
  std::vector<LandXmlElement> elements;  ///< in file order
  int stationEquations = 0;              ///< <StaEquation> elements
  std::vector<LandXmlStaEquation> staEquations;  ///< the first ones, in file order
  std::vector<std::string> skipped;      ///< distinct names of other <CoordGeom> children
  std::vector<LandXmlPi> pis;            ///< <AlignPIs>, in file order
  std::vector<LandXmlProfAlign> profiles;  ///< <Profile><ProfAlign>, in file order
  std::vector<LandXmlSuperelevation> superelevations;  ///< in file order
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

/// Largest LandXML file read, in bytes; the export writes no larger file.
inline constexpr std::size_t MAX_LANDXML_BYTES = 64u << 20;
/// Most <Line>, <Curve> and <Spiral> elements read from one file; the export writes no more.
inline constexpr std::size_t MAX_LANDXML_ELEMENTS = 1000000;

/// Empty when a written LandXML file of `bytes` bytes can be read back; else the message
/// (GBK) that refuses the export.
std::string LandXmlExportSizeError(std::size_t bytes);

}  // namespace kelvane
