/*
 * Turns coordinate result rows into the bytes of an instrument file and maps file dialog entries
 * to the form and unit they stand for. StakeSurveyPoints joins the stakes of ResultPoints with the
 * element text of their rows, and InstrumentFileFromResults passes those points to FormatGsi or
 * FormatPnezd.
 */
#include "exchange/StakeExport.hpp"

#include <iterator>

#include "exchange/PointList.hpp"

namespace kelvane {
namespace {

// Kept in the order of the entries in INSTRUMENT_EXPORT_FILTERS, since FindInstrumentFilter picks
// by position. The unit of the Pnezd entry has no effect: InstrumentFileFromResults does not use
// it for that form.
constexpr InstrumentFilter FILTERS[] = {
    {InstrumentForm::Gsi16, GsiUnit::Millimetre, ".gsi"},
    {InstrumentForm::Gsi16, GsiUnit::TenthMillimetre, ".gsi"},
    {InstrumentForm::Gsi8, GsiUnit::Millimetre, ".gsi"},
    {InstrumentForm::Gsi8, GsiUnit::TenthMillimetre, ".gsi"},
    {InstrumentForm::Pnezd, GsiUnit::Millimetre, ".csv"},
};

bool BeginsAsNumber(std::string_view field) {
  // front() needs a non-empty field, which RowDescription checks before it calls.
  const char c = field.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

}  // namespace

const char* const INSTRUMENT_EXPORT_FILTERS =
    "GSI-16 毫米 (*.gsi)|*.gsi|GSI-16 0.1毫米 (*.gsi)|*.gsi|GSI-8 毫米 (*.gsi)|*.gsi|"
    "GSI-8 0.1毫米 (*.gsi)|*.gsi|PNEZD (*.csv)|*.csv|";

// The result is a view into row and must not outlive it.
std::string_view RowDescription(std::string_view row) {
  std::string_view last;
  std::size_t i = 0;
  while (i < row.size()) {
    while (i < row.size() && row[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < row.size() && row[i] != ' ') ++i;
    const std::string_view field = row.substr(start, i - start);
    // A later field replaces an earlier one, so a leading label such as "K1+200" gives way to the
    // element text after it. Trailing blanks yield an empty field, which is passed over.
    if (!field.empty() && !BeginsAsNumber(field)) last = field;
  }
  return last;
}

std::vector<SurveyPoint> StakeSurveyPoints(const std::vector<std::string>& rows) {
  const std::vector<ResultPoint> stakes = ResultPoints(rows);
  std::vector<SurveyPoint> points;
  points.reserve(stakes.size());
  for (std::size_t i = 0; i < stakes.size(); ++i) {
    const ResultPoint& s = stakes[i];
    // rows[i] belongs to stakes[i] because ResultPoints returns one point per row, in order.
    points.push_back(
        {ResultPointName(s), s.x, s.y, s.hasHeight, s.height, std::string(RowDescription(rows[i]))});
  }
  return points;
}

bool InstrumentFileFromResults(const std::vector<std::string>& rows, InstrumentForm form,
                               GsiUnit unit, std::string& bytes, std::string& error) {
  const std::vector<SurveyPoint> points = StakeSurveyPoints(rows);
  if (form == InstrumentForm::Pnezd) {
    bytes = FormatPnezd(points);
    return true;
  }
  return FormatGsi(points, form == InstrumentForm::Gsi8 ? GsiWordSize::Gsi8 : GsiWordSize::Gsi16,
                   unit, bytes, error);
}

bool FindInstrumentFilter(int filterIndex, InstrumentFilter& filter) {
  // Index 5 gives k = 0, the first GSI-16 entry, and index 9 gives k = 4, PNEZD; index 10 is
  // refused.
  const int k = filterIndex - INSTRUMENT_FILTER_INDEX;
  if (k < 0 || k >= static_cast<int>(std::size(FILTERS))) return false;
  filter = FILTERS[k];
  return true;
}

}  // namespace kelvane
