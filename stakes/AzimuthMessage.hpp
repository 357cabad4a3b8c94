#pragma once
// The user's notice of an azimuth between identical points, shown once per command: a run
// over a degenerate element would otherwise raise one modal box per stake.

#include "geometry/PlanePoint.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Shows "计算方位角时出错!" (caption "温馨提示!", warning icon, OK, no owner) the first time
/// it is told; later alarms are silent. Make one per command.
class AzimuthMessage : public AzimuthAlarm {
 public:
  explicit AzimuthMessage(ui::Toolkit& toolkit) : toolkit_(toolkit) {}
  void identicalPoints() override;

 private:
  ui::Toolkit& toolkit_;
  bool shown_ = false;
};

}  // namespace kelvane
