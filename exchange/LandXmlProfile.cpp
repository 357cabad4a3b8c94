/*
 * Reads one ProfAlign into PVIs in metres, and writes a profile's elements back as one ProfAlign.
 * The import runs in passes: the texts are read, parabola radii are derived from neighbouring
 * points, Profile::assign checks the whole, and circle lengths are compared last because that
 * needs the grades the profile has computed. The file's curve lengths travel between the passes in
 * two vectors indexed like the PVIs. A refusal returns at once without PVIs, while a circle length
 * that disagrees only adds a warning.
 */
#include "exchange/LandXmlProfile.hpp"

#include <cmath>

#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

constexpr int XML_DECIMALS = 6;             ///< as the profile file writes
constexpr double LENGTH_TOLERANCE = 0.001;  ///< a circle's length checked to the millimetre

// Tests the product as well as the text, since a finite number can overflow once scaled; `value`
// is left untouched on failure.
bool Number(std::string_view text, double metres, double& value) {
  double v = 0;
  if (!ParseFiniteDouble(text, v) || !std::isfinite(v * metres)) return false;
  value = v * metres;
  return true;
}

// "station elevation": the station as a number (or in station notation), then the elevation.
bool ReadPoint(std::string_view text, double metres, double& station, double& elevation) {
  // The fields below are views, so this copy has to stay alive until both numbers are read. Commas
  // and line breaks become blanks in it, so "1000,25.5" splits like "1000 25.5".
  std::string normalised(text);
  for (char& c : normalised)
    if (c == '\r' || c == '\n' || c == ',') c = ' ';
  const std::vector<std::string_view> fields = SplitFields(TrimBlanks(normalised));
  double s = 0;
  if (fields.size() < 2 || !ParseStationMetres(fields[0], s) || !std::isfinite(s * metres))
    return false;
  station = s * metres;
  return Number(fields[1], metres, elevation);
}

std::string Named(std::size_t i) {
  return "纵断面第" + FormatInt(static_cast<long long>(i + 1)) + "个变坡点";
}

std::string Xml(double v) {
  return FormatFixed(v, XML_DECIMALS);
}

}  // namespace

LandXmlProfileImport ImportLandXmlProfile(const LandXmlDocument& document,
                                          const LandXmlAlignment& alignment,
                                          std::string_view name) {
  LandXmlProfileImport result;
  if (alignment.profiles.empty()) {
    // No profile at all is an error only when the caller asked for one by name.
    if (!name.empty()) result.error = "线路中没有名为“" + std::string(name) + "”的纵断面!";
    return result;
  }
  const LandXmlProfAlign* chosen = &alignment.profiles.front();
  if (!name.empty()) {
    chosen = nullptr;
    for (const LandXmlProfAlign& p : alignment.profiles)
      if (p.name == name) chosen = &p;
    if (!chosen) {
      result.error = "线路中没有名为“" + std::string(name) + "”的纵断面!";
      return result;
    }
  }
  // Set before the remaining checks, so a refusal further down still carries the name.
  result.name = chosen->name;
  const double metres = LandXmlMetresPerUnit(document);
  if (metres == 0) {
    result.error = "不支持的长度单位“" + document.linearUnit + "”!";
    return result;
  }
  // Clears the PVIs but keeps the name; the lambda returns a copy of `result`, so each failure can
  // leave in one statement.
  const auto refuse = [&result](std::string message) {
    result.pvis.clear();
    result.error = std::move(message);
    return result;
  };
  if (chosen->elements.size() > MAX_PVIS) return refuse("纵断面的变坡点过多!");

  std::vector<Pvi> pvis(chosen->elements.size());
  // 0 stands for no parabola length, -1 for no circle length, so that a circle length of 0 in the
  // file is still checked.
  std::vector<double> paraLength(pvis.size(), 0), circLength(pvis.size(), -1);
  for (std::size_t i = 0; i < pvis.size(); ++i) {
    const LandXmlPviElement& e = chosen->elements[i];
    Pvi& p = pvis[i];
    if (!ReadPoint(e.point, metres, p.chainage, p.elevation))
      return refuse(Named(i) + "的桩号和高程无法读取!");
    switch (e.kind) {
      case LandXmlPviElement::Pvi: break;
      case LandXmlPviElement::ParaCurve:
        if (!Number(e.length, metres, paraLength[i]) || paraLength[i] < 0)
          return refuse(Named(i) + "的竖曲线长度(length)无法读取!");
        break;
      case LandXmlPviElement::UnsymParaCurve:
        p.type = CurveType::Unsymmetric;
        if (!Number(e.lengthIn, metres, p.lengthIn) || !Number(e.lengthOut, metres, p.lengthOut))
          return refuse(Named(i) + "的不对称竖曲线长度(lengthIn, lengthOut)无法读取!");
        break;
      case LandXmlPviElement::CircCurve:
        p.type = CurveType::Circle;
        if (!Number(e.radius, metres, p.radius))
          return refuse(Named(i) + "的竖曲线半径(radius)无法读取!");
        // The radius alone defines the circle, so a blank length is accepted and leaves the -1 in
        // place.
        if (!TrimBlanks(e.length).empty() && !Number(e.length, metres, circLength[i]))
          return refuse(Named(i) + "的竖曲线长度(length)无法读取!");
        break;
    }
  }
  // A parabola's radius from its horizontal length and the grades on both sides.
  for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
    // Also passes over plain points, circles and unsymmetric curves, whose entry stayed 0. The
    // first and last points are outside the loop because they lack a grade on one side.
    if (paraLength[i] == 0) continue;
    const double in =
        (pvis[i].elevation - pvis[i - 1].elevation) / (pvis[i].chainage - pvis[i - 1].chainage);
    const double out =
        (pvis[i + 1].elevation - pvis[i].elevation) / (pvis[i + 1].chainage - pvis[i].chainage);
    const double omega = std::fabs(out - in);
    // Grades of +0.02 and -0.01 give omega 0.03, so a length of 300 m becomes a radius of 10000 m.
    // Equal grades, or two points at the same chainage (an infinite or NaN grade), derive no
    // radius.
    if (std::isfinite(omega) && omega > 0) pvis[i].radius = paraLength[i] / omega;
  }
  Profile profile;
  const ProfileRefusal refusal = profile.assign(pvis);
  if (!refusal.message.empty()) return refuse(refusal.message);
  // A circle's length may be its arc or its horizontal length; another one is told.
  for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
    if (circLength[i] < 0) continue;
    const ProfileElement& e = profile.elements()[i];
    // Grades are ratios, so their arctangents are the slope angles: radius 10000 with +0.02 and
    // -0.01 gives an arc of about 299.970 m.
    const double arc = pvis[i].radius * std::fabs(std::atan(e.gradeOut) - std::atan(e.gradeIn));
    if (std::fabs(circLength[i] - arc) > LENGTH_TOLERANCE &&
        std::fabs(circLength[i] - e.length) > LENGTH_TOLERANCE)
      result.warnings.push_back(Named(i) + "的圆竖曲线长度" + FormatFixed(circLength[i], 3) +
                                "与半径不符(弧长" + FormatFixed(arc, 3) + "，水平长" +
                                FormatFixed(e.length, 3) + ")，按半径计算!");
  }
  result.pvis = std::move(pvis);
  return result;
}

LandXmlProfAlign ExportLandXmlProfile(const Profile& profile, std::string_view name) {
  LandXmlProfAlign out;
  out.name = std::string(name);
  for (const ProfileElement& e : profile.elements()) {
    const Pvi& p = e.pvi;
    LandXmlPviElement x;
    x.point = Xml(p.chainage) + " " + Xml(p.elevation);
    // A point without a curve, or without a grade on both sides, keeps the default kind and goes
    // out as a plain PVI.
    if (HasCurve(p) && e.hasGradeIn && e.hasGradeOut) {
      switch (p.type) {
        case CurveType::Parabola:
          x.kind = LandXmlPviElement::ParaCurve;
          // No radius is written for a parabola; the import derives it again from this length and
          // the grades.
          x.length = Xml(e.length);
          break;
        case CurveType::Circle:
          x.kind = LandXmlPviElement::CircCurve;
          x.radius = Xml(p.radius);
          // The same arc formula the import compares against.
          x.length = Xml(p.radius * std::fabs(std::atan(e.gradeOut) - std::atan(e.gradeIn)));
          break;
        case CurveType::Unsymmetric:
          x.kind = LandXmlPviElement::UnsymParaCurve;
          x.lengthIn = Xml(p.lengthIn);
          x.lengthOut = Xml(p.lengthOut);
          break;
      }
    }
    out.elements.push_back(std::move(x));
  }
  return out;
}

}  // namespace kelvane
