#pragma once
// The steps of the LandXML import. ImportLandXmlAlignment runs them in the order of its table
// (exchange/LandXmlImport.cpp); each reads one part of the alignment into the state the steps
// share. A part of its own (a profile, station equations, superelevation) is a step in a file
// of its own: it reads what it needs from the state's document and alignment, adds its
// results to the state (and to LandXmlImport where the callers need them) and is listed in
// the table where its inputs are ready.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// A radius read from a file: infinite, or a magnitude in metres.
struct LandXmlRadius {
  bool infinite = false;
  double value = 0.0;
};

/// One element of the plan with its numbers in metres.
struct LandXmlPlanElement {
  LandXmlElementKind kind = LandXmlElementKind::Line;
  PlanePoint start, end, center, pi;
  bool hasCenter = false;
  bool hasPi = false;
  double length = 0.0;
  LandXmlRadius r1, r2;    ///< radius at the start and at the end
  int turn = 0;            ///< +1 right, -1 left, 0 not known yet
  bool hasLength = false;  ///< the file gives the length
  std::size_t index = 0;   ///< position in the file, for messages
  /// A record of length 0 follows the element's at its end and carries its end radius, where
  /// the next record's radius would bend it.
  bool keepsEndRadius = false;
};

/// What the steps of one import share.
struct LandXmlImportState {
  LandXmlImportState(const LandXmlDocument& d, const LandXmlAlignment& a)
      : document(d), alignment(a) {}

  const LandXmlDocument& document;
  const LandXmlAlignment& alignment;
  double metres = 1.0;                   ///< metres per unit of the file
  double staStart = 0.0;                 ///< metres
  std::vector<LandXmlPlanElement> plan;  ///< in travel order once ordered
  std::set<std::string> infinityTexts;   ///< radius texts read as infinite
  LandXmlImport result;                  ///< records, findings, the refusal
};

/// One step of the import: false, with state.result.error set, when it refuses the alignment.
using LandXmlImportStep = bool (*)(LandXmlImportState& state);

/// False with `error` as the import's refusal.
bool RefuseLandXmlImport(LandXmlImportState& state, std::string error);

/// "第k个几何元素(Kind)", k counted from 1.
std::string LandXmlElementName(std::size_t index, LandXmlElementKind kind);
/// The text without blanks around it.
std::string_view LandXmlTrim(std::string_view text);
/// A file's text for a message: whole when short ASCII, else its ASCII start and "…".
std::string LandXmlExcerpt(std::string_view text);
/// The text with ASCII capitals made small.
std::string LandXmlLower(std::string_view text);

// The alignment's own attributes (exchange/LandXmlImport.cpp).
bool ReadLandXmlUnits(LandXmlImportState& state);         ///< metres per unit
bool ReadLandXmlStationStart(LandXmlImportState& state);  ///< staStart
/// Findings about the alignment as a whole: a converted unit, radius texts read as infinite,
/// skipped elements.
bool ReportLandXmlAlignment(LandXmlImportState& state);

// The station equations (exchange/LandXmlStations.cpp).
/// result.staEquations, with the findings of ImportLandXmlStations; never refuses.
bool ReadLandXmlStationEquations(LandXmlImportState& state);

// The plan (exchange/LandXmlPlan.cpp).
/// "northing easting [...]" (blanks, tabs or line ends between) in metres; false unless both
/// are finite numbers.
bool ReadLandXmlPoint(std::string_view text, double metres, PlanePoint& point);
/// A finite length of at least 0 in metres.
bool ReadLandXmlLength(std::string_view text, double metres, double& length);
bool ReadLandXmlPlanElements(LandXmlImportState& state);    ///< points, radii, lengths, turns
bool OrderLandXmlPlan(LandXmlImportState& state);           ///< travel order, open turns
bool MeasureLandXmlPlan(LandXmlImportState& state);         ///< lengths from the geometry
bool JoinLandXmlMicroElements(LandXmlImportState& state);   ///< no element under 0.1 m
bool KeepLandXmlCurvature(LandXmlImportState& state);       ///< records at curvature jumps
bool ReportLandXmlPlan(LandXmlImportState& state);          ///< findings that do not refuse
bool ComposeLandXmlPlanRecords(LandXmlImportState& state);  ///< the control records

}  // namespace kelvane
