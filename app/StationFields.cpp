/*
 * Turns chainage fields into metres and back, through the equations if there are some, otherwise
 * as plain numbers. Writing tests its text with the parser that reading uses.
 */
#include "app/StationFields.hpp"

#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int MAX_DECIMALS = 6;

}  // namespace

bool StationFieldText::read(std::string_view text, double& value, std::string& why) const {
  if (equations_.empty()) {
    if (ParseChainageText(text, value)) return true;
    why = "请输入一个数字。";
    return false;
  }
  return equations_.parseLength(text, value, why);
}

std::string StationFieldText::write(double value) const {
  if (equations_.empty()) return FormatGeneral(value);
  std::string text;
  // Ends at the first exact match; failing all seven tries, the 6-decimal text stays.
  for (int d = 0; d <= MAX_DECIMALS; ++d) {
    text = equations_.format(value, d);
    double back = 0;
    std::string why;
    if (equations_.parseLength(text, back, why) && back == value) break;
  }
  return text;
}

}  // namespace kelvane
