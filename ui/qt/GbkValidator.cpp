/*
 * Judges an edit's text by its GBK form; text refused by either test gives Invalid rather than
 * Intermediate.
 */
#include "ui/qt/GbkValidator.hpp"

#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {

QValidator::State GbkValidator::validate(QString& input, int& /*position*/) const {
  std::size_t bytes = 0;
  if (!GbkEncodable(input, &bytes)) return Invalid;
  if (maxBytes_ > 0 && bytes > static_cast<std::size_t>(maxBytes_)) return Invalid;
  return Acceptable;
}

}  // namespace kelvane::ui::qt
