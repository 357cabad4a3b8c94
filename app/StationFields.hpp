#pragma once
// The main window's chainage fields (起始里程, 终止里程, 桩号) with a road's station equations:
// typed and shown as stations, held as the length along the road. Without equations they take
// a number, or metres in station notation, and show the number as they always did.

#include <string>
#include <string_view>

#include "road/StationEquations.hpp"
#include "ui/DataExchange.hpp"

namespace kelvane {

class StationFieldText : public ui::NumberFieldText {
 public:
  /// `equations` must outlive the field text.
  explicit StationFieldText(const StationEquations& equations) : equations_(equations) {}
  /// With equations a station (with "#N" where needed, or "B=A"); otherwise metres, as a
  /// number or in station notation.
  bool read(std::string_view text, double& value, std::string& why) const override;
  /// With equations the station with the fewest decimals (0 to 6) that reads back to the
  /// value; otherwise the number as the plain field writes it.
  std::string write(double value) const override;

 private:
  const StationEquations& equations_;
};

}  // namespace kelvane
