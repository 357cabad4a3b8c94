#pragma once
// Input validation of edits: only characters GBK can encode, at most a number of GBK bytes.

#include <QValidator>

namespace kelvane::ui::qt {

class GbkValidator : public QValidator {
  Q_OBJECT

 public:
  /// `maxBytes` 0 sets no limit.
  GbkValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  State validate(QString& input, int& position) const override;

 private:
  int maxBytes_;
};

}  // namespace kelvane::ui::qt
