// The plan view's data: kept current from the lists after every command that changes them.
#include <string>
#include <utility>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "road/Station.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

// Turns the rows of the control and result lists into the data of the plan view, and holds the
// marks and setting-out stations that the rows themselves do not carry. Each stake command records
// its station with the first row it will fill, and the readers here find a row's station by that
// number, which works because the entries stay in ascending order. Changes to the road drop the
// old marks and request a new fit, which waits until the view is next shown or updated.
PlanData StakeDialog::planData() const {
  PlanData data;
  data.fileName = fileName;
  const ui::Window& w = *window_;
  const int controlRows = w.rowCount(ID_CONTROL_LIST);
  data.records.reserve(static_cast<std::size_t>(controlRows > 1 ? controlRows - 1 : 0));
  for (int row = 1; row < controlRows; ++row)
    data.records.push_back(w.rowText(ID_CONTROL_LIST, row));

  // The header row tells the layout of the lines under it.
  const int resultRows = w.rowCount(ID_RESULT_LIST);
  data.resultMode = resultRows > 0 && w.rowView(ID_RESULT_LIST, 0).starts_with(SETTING_OUT_HEADER)
                        ? SettingOut
                        : Coordinates;
  data.stakes.reserve(static_cast<std::size_t>(resultRows > 1 ? resultRows - 1 : 0));
  const PlanStation none;
  // Rows and recorded stations advance together, so one pass is enough. With stations recorded at
  // rows 1 and 6, rows 1 to 5 use the first and rows from 6 on use the second.
  std::size_t next = 0;  // the next recorded station to come into force
  int station = -1;
  PlanStake stake{};
  for (int row = 1; row < resultRows; ++row) {
    if (data.resultMode == SettingOut)
      for (; next < planStations_.size() && planStations_[next].first <= row; ++next) {
        data.stations.push_back(planStations_[next].second);
        station = static_cast<int>(data.stations.size()) - 1;
      }
    const PlanStation& from = station >= 0 ? data.stations[station] : none;
    const std::string_view line = w.rowView(ID_RESULT_LIST, row);
    // A row that cannot be read adds no stake, so a stake's index may fall behind its row number.
    if (!ReadPlanStake(line, data.resultMode, from, stake)) continue;
    stake.station = station;
    data.stakes.push_back(stake);
    if (LooksLikeStation(line)) {
      // Labels share the index of their stake. If the fourth stake is the first with a label, the
      // resize makes three empty ones and the label lands at index 3.
      data.stakeLabels.resize(data.stakes.size() - 1);
      data.stakeLabels.emplace_back(line.substr(0, line.find(' ')));
    }
  }
  // Unlabelled stakes at the end get empty labels too; without a single label the list stays
  // empty.
  if (!data.stakeLabels.empty()) data.stakeLabels.resize(data.stakes.size());
  data.stationNotation = chainageLabels() != nullptr;
  if (!equations.empty()) data.equations = equations;

  data.findings = planFindings_;
  data.reversePoints = planReversePoints_;
  data.intersections = planIntersections_;
  if (const CrossSection* section = stakeCrossSection()) data.crossSection = *section;
  return data;
}

void StakeDialog::rememberPlanStation(PlanStation station) {
  // The rows from `first` on are the command's; a station recorded for rows at or beyond it
  // belonged to rows that are gone.
  const int first = window_->rowCount(ID_RESULT_LIST);
  while (!planStations_.empty() && planStations_.back().first >= first) planStations_.pop_back();
  // After the loop the earlier entries all start before this one. With just the header left,
  // `first` is 1 and the entries from row 1 on have been dropped.
  planStations_.emplace_back(first, std::move(station));
}

std::vector<PlanStation> StakeDialog::resultStations() const {
  std::vector<PlanStation> stations;
  const int rows = window_->rowCount(ID_RESULT_LIST);
  auto same = [](const PlanStation& a, const PlanStation& b) {
    return a.stationName == b.stationName && a.orientationName == b.orientationName &&
           a.station.x == b.station.x && a.station.y == b.station.y &&
           a.orientation.x == b.orientation.x && a.orientation.y == b.orientation.y;
  };
  for (std::size_t i = 0; i < planStations_.size(); ++i) {
    const int first = planStations_[i].first;
    const int next = i + 1 < planStations_.size() ? planStations_[i + 1].first : rows;
    // A command that produced no line leaves such an entry: with rows 0 to 5 present, a station
    // recorded at row 6 is skipped.
    if (first >= rows || next <= first) continue;  // no row of its own left
    const PlanStation& s = planStations_[i].second;
    bool known = false;
    // Names and exact coordinates must all agree for a station to count as a repeat; the first
    // occurrence sets the order.
    for (const PlanStation& t : stations) known = known || same(s, t);
    if (!known) stations.push_back(s);
  }
  return stations;
}

const PlanStation* StakeDialog::planStationOfRow(int row) const {
  const PlanStation* station = nullptr;
  // The last match wins, which is the nearest station at or above the row. A row before the first
  // entry gives null.
  for (const auto& [first, s] : planStations_)
    if (first <= row) station = &s;
  return station;
}

void StakeDialog::onPlanView() {
  toolkit_.showPlanView(planData());
  if (refitPlan_) toolkit_.fitPlanView();
  refitPlan_ = false;
}

void StakeDialog::refreshPlanView() {
  // Leaving here keeps refitPlan_ set, so onPlanView still fits the new road when the view is
  // opened later.
  if (!toolkit_.planViewShown()) return;
  toolkit_.updatePlanView(planData());
  if (refitPlan_) toolkit_.fitPlanView();
  refitPlan_ = false;
}

void StakeDialog::roadChanged() {
  showRoadLength();
  // Findings are marked by row number, reverse points by feet on the old centre line.
  planFindings_.clear();
  planReversePoints_.clear();
  planIntersections_.clear();
  // Nothing is redrawn here; the fit has to follow the new data, so it is left to the next update.
  refitPlan_ = true;
}

void StakeDialog::setPlanFindings(std::vector<PlanFinding> findings) {
  planFindings_ = std::move(findings);
  refreshPlanView();
}

void StakeDialog::setPlanReversePoints(std::vector<PlanReversePoint> points) {
  planReversePoints_ = std::move(points);
  refreshPlanView();
}

void StakeDialog::centrePlanOnSelection(int listId) {
  if (!toolkit_.planViewShown()) return;
  const int row = window_->selectedRow(listId);
  // Row 0 is the header and holds no point.
  if (row < 1) return;
  if (listId == ID_CONTROL_LIST) {
    const ControlRecord::Fields f = ControlRecord::split(window_->rowView(ID_CONTROL_LIST, row));
    toolkit_.centrePlanView(ScanDouble(f.x), ScanDouble(f.y));
    return;
  }
  const int mode =
      window_->rowView(ID_RESULT_LIST, 0).starts_with(SETTING_OUT_HEADER) ? SettingOut : Coordinates;
  // Setting-out lines need their station to yield coordinates, so the row's own one is looked up,
  // not the latest.
  const PlanStation* station = planStationOfRow(row);
  PlanStake stake{};
  if (ReadPlanStake(window_->rowView(ID_RESULT_LIST, row), mode, station ? *station : PlanStation{},
                    stake))
    toolkit_.centrePlanView(stake.x, stake.y);
}

}  // namespace kelvane
