// The LandXML import as a sequence of steps over one shared state.
#include <cmath>

#include "control/ControlRecord.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlImportSteps.hpp"
#include "exchange/LandXmlPis.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

// The two feet differ by about 2 parts per million, so a coordinate of 1,000,000 ft lands about
// 0.61 m away when the wrong one is used.
constexpr double US_SURVEY_FOOT = 1200.0 / 3937.0;  ///< metres
constexpr double INTERNATIONAL_FOOT = 0.3048;       ///< metres
// The station start is measured with the decimals its record is later written with, so the width
// check here and the one in ComposeLandXmlPlanRecords agree.
constexpr int RECORD_DECIMALS = 3;                  ///< "%.3lf"

/// The steps in the order they run; a step sees what the steps before it have read.
constexpr LandXmlImportStep IMPORT_STEPS[] = {
    ReadLandXmlUnits,          ReadLandXmlStationStart,  ReadLandXmlPlanElements, OrderLandXmlPlan,
    MeasureLandXmlPlan,        JoinLandXmlMicroElements, KeepLandXmlCurvature,    ReportLandXmlPlan,
    ComposeLandXmlPlanRecords, ReportLandXmlAlignment,   ReadLandXmlStationEquations,
};

const char* KindName(LandXmlElementKind kind) {
  switch (kind) {
    case LandXmlElementKind::Line: return "Line";
    case LandXmlElementKind::Curve: return "Curve";
    case LandXmlElementKind::Spiral: return "Spiral";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace

std::string LandXmlLower(std::string_view text) {
  std::string out(text);
  // Only the bytes A to Z change, whatever the locale, so multi-byte UTF-8 characters pass through
  // intact.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The result is a view into the caller's text and is valid only as long as that text; a text of
// blanks alone gives an empty view.
std::string_view LandXmlTrim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string LandXmlExcerpt(std::string_view text) {
  constexpr std::size_t MAX_QUOTED = 32;  ///< bytes of a file's text quoted in a message
  // Counts the leading ASCII bytes up to the limit. The cast matters where char is signed, since
  // bytes from 0x80 up would otherwise compare as negative. A text of 40 ASCII bytes is cut to 32
  // plus the ellipsis; one that starts with a Chinese character leaves the ellipsis alone.
  std::size_t n = 0;
  while (n < text.size() && n < MAX_QUOTED && static_cast<unsigned char>(text[n]) < 0x80) ++n;
  return n == text.size() ? std::string(text) : std::string(text.substr(0, n)) + "…";
}

std::string LandXmlElementName(std::size_t index, LandXmlElementKind kind) {
  // The index is the position in the file, not in the reordered plan, so index 0 reads as element
  // 1.
  return "第" + FormatInt(static_cast<long long>(index + 1)) + "个几何元素(" + KindName(kind) + ")";
}

// Returning false lets a step refuse and leave in a single return statement.
bool RefuseLandXmlImport(LandXmlImportState& state, std::string error) {
  state.result.error = std::move(error);
  return false;
}

// 0 stands for a unit that is not supported, and callers must test for it before scaling. A
// document that names neither a unit nor a unit system is taken as metres; one with a unit system
// but no linear unit gives 0.
double LandXmlMetresPerUnit(const LandXmlDocument& document) {
  const std::string unit = LandXmlLower(LandXmlTrim(document.linearUnit));
  if (unit.empty()) return document.unitSystem.empty() ? 1.0 : 0.0;
  if (unit == "meter" || unit == "metre") return 1.0;
  if (unit == "millimeter" || unit == "millimetre") return 0.001;
  if (unit == "centimeter" || unit == "centimetre") return 0.01;
  if (unit == "decimeter" || unit == "decimetre") return 0.1;
  if (unit == "kilometer" || unit == "kilometre") return 1000.0;
  if (unit == "foot" || unit == "internationalfoot" || unit == "feet") return INTERNATIONAL_FOOT;
  if (unit == "ussurveyfoot") return US_SURVEY_FOOT;
  return 0.0;
}

bool ReadLandXmlUnits(LandXmlImportState& state) {
  state.metres = LandXmlMetresPerUnit(state.document);
  if (state.metres == 0)
    return RefuseLandXmlImport(
        state, "不支持的长度单位“" + LandXmlExcerpt(state.document.linearUnit) + "”!");
  return true;
}

bool ReadLandXmlStationStart(LandXmlImportState& state) {
  const std::string_view text = LandXmlTrim(state.alignment.staStart);
  // An absent station start is not an error: the alignment then begins at 0.
  state.staStart = 0.0;
  if (text.empty()) return true;
  double v = 0.0;
  if (!ParseDouble(text, v) || !std::isfinite(v))
    return RefuseLandXmlImport(state,
                               "线路的起点里程(staStart)“" + LandXmlExcerpt(text) + "”无法读取!");
  // A finite number can still overflow when scaled, for instance from kilometres, so the product
  // is tested again.
  const double metres = v * state.metres;
  // With three decimals, 99999999.999 fills the 12 bytes exactly and 100000000.000 needs 13. A
  // minus sign takes one of the bytes too.
  if (!std::isfinite(metres) || FormatFixed(metres, RECORD_DECIMALS).size() > CHAINAGE_WIDTH)
    return RefuseLandXmlImport(
        state, "线路的起点里程(staStart)" + FormatShort(metres) + "米超出控制数据字段的宽度(12)!");
  state.staStart = metres;
  return true;
}

// Has to run after ReadLandXmlPlanElements, which collects the infinity texts. These are a set, so
// a spelling used by many elements is reported once.
bool ReportLandXmlAlignment(LandXmlImportState& state) {
  std::vector<std::string>& warnings = state.result.warnings;
  if (state.metres != 1.0)
    warnings.push_back("长度单位“" + state.document.linearUnit + "”已换算为米。");
  for (const std::string& text : state.infinityTexts)
    warnings.push_back("半径“" + text + "”按无穷大(∞)读入。");
  for (const std::string& skipped : state.alignment.skipped)
    warnings.push_back("不支持的几何元素“" + skipped + "”已忽略。");
  return true;
}

LandXmlImport ImportLandXmlAlignment(const LandXmlDocument& document,
                                     const LandXmlAlignment& alignment) {
  // An alignment given by its intersection points alone goes through the JD computation.
  if (alignment.elements.empty() && !alignment.pis.empty()) {
    LandXmlImportState state(document, alignment);
    // The result goes into the state because the station equation step adds its own results and
    // findings there.
    state.result = ImportLandXmlPis(document, alignment);
    if (state.result.error.empty()) ReadLandXmlStationEquations(state);
    // A member of a local object is not moved implicitly on return, so without std::move the
    // result would be copied.
    return std::move(state.result);
  }
  // An alignment with both elements and intersection points takes this path, and so does one with
  // neither, which ReadLandXmlPlanElements then refuses.
  LandXmlImportState state(document, alignment);
  for (const LandXmlImportStep step : IMPORT_STEPS) {
    if (step(state)) continue;
    // A refusal carries the error alone; warnings gathered by earlier steps are dropped with the
    // state.
    LandXmlImport refused;
    refused.error = std::move(state.result.error);
    return refused;
  }
  return std::move(state.result);
}

}  // namespace kelvane
