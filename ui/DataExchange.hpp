#pragma once
// Two-way transfer between a dialog's controls and its members, in the order of its binding
// table.

#include <string>
#include <string_view>
#include <vector>

#include "ui/Toolkit.hpp"

namespace kelvane::ui {

/// A number field written in a form of its own (a road's stations, for one).
class NumberFieldText {
 public:
  virtual ~NumberFieldText() = default;
  /// The value of a field's text; false with the message (GBK) to show when it has none.
  virtual bool read(std::string_view text, double& value, std::string& why) const = 0;
  /// The text a field shows for `value`.
  virtual std::string write(double value) const = 0;
};

struct Binding {
  enum Kind {
    Text,           ///< edit or combo text to a string
    Number,         ///< edit text to a double
    Integer,        ///< edit text to an int
    ListSelection,  ///< selected row text of a list to a string
    RadioGroup,     ///< index of the checked button of a group to an int
    Chainage,       ///< edit text to a double; a text beginning with a letter is a station
  };
  int id;
  Kind kind;
  void* member;      ///< std::string*, double* or int* by kind
  int maxBytes = 0;  ///< Text only: the longest text accepted, 0 for no limit
  int lastId = 0;    ///< RadioGroup only: the group's buttons run from `id` to `lastId`
  const NumberFieldText* numberText = nullptr;  ///< Chainage only: the field's form; null: plain
};

inline Binding BindText(int id, std::string& m, int maxBytes = 0) {
  return {id, Binding::Text, &m, maxBytes, 0};
}
inline Binding BindNumber(int id, double& m) { return {id, Binding::Number, &m, 0, 0}; }
/// A chainage field: a plain number reads as a Number field does, a text beginning with a
/// letter (K5+030.250) in station notation; a station text stays shown while it holds. With
/// `text` (a road's stations) the field reads and writes in that form instead.
inline Binding BindChainage(int id, double& m, const NumberFieldText* text = nullptr) {
  return {id, Binding::Chainage, &m, 0, 0, text};
}
inline Binding BindInteger(int id, int& m) { return {id, Binding::Integer, &m, 0, 0}; }
inline Binding BindListSelection(int id, std::string& m) {
  return {id, Binding::ListSelection, &m, 0, 0};
}
inline Binding BindRadioGroup(int firstId, int lastId, int& m) {
  return {firstId, Binding::RadioGroup, &m, 0, lastId};
}

enum class Direction { ToMembers, ToWindow };

/// Copies every binding in table order. From the window, the first field that holds no finite
/// number (or a text over its limit) is reported with the toolkit's message and gets the focus
/// with its text selected; no member changes then, and the result is false. The message bears
/// `caption`, or the application's title when it is null.
bool Exchange(Toolkit& toolkit, Window& window, const std::vector<Binding>& bindings,
              Direction direction, const char* caption = nullptr);

}  // namespace kelvane::ui
