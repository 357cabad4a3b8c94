#pragma once
// Dialog 132 "设站点与定向点": the station point and the point it is oriented on, for the
// setting-out lines. A new dialog is made for every request.

#include <string>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "stakes/PointName.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the station dialog.
enum StationControl : int {
  ID_STATION_OK = 1,
  ID_STATION_QUIT = 2,
  ID_STATION_NAME = 1032,
  ID_STATION_X = 1033,
  ID_STATION_Y = 1034,
  ID_ORIENTATION_NAME = 1038,
  ID_ORIENTATION_X = 1039,
  ID_ORIENTATION_Y = 1040,
};

/// "确定" ends the run with IDOK only for names that differ and points that differ in X or in
/// Y (exact comparisons); otherwise it shows "设站点与定向点不可相同!" and the dialog stays.
/// "退出", Esc and the close box end with IDCANCEL at once, without reading the fields.
class StationDialog : public ui::DialogHandler {
 public:
  explicit StationDialog(ui::Toolkit& toolkit);

  // Members bound to the fields, in declaration order. Names are GBK; X is the northing and
  // Y the easting, metres.
  std::string orientationName;
  double orientationX = 0.0;
  double orientationY = 0.0;
  std::string stationName;
  double stationX = 0.0;
  double stationY = 0.0;

  PlanePoint station() const { return {stationX, stationY}; }
  PlanePoint orientation() const { return {orientationX, orientationY}; }

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  void onConfirm();

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  std::vector<ui::Binding> bindings_;
};

}  // namespace kelvane
