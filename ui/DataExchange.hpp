#pragma once
// Two-way transfer between a dialog's controls and its members, in the order of its binding
// table.

#include <string>
#include <vector>

#include "ui/Toolkit.hpp"

namespace kelvane::ui {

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
};

inline Binding BindText(int id, std::string& m, int maxBytes = 0) {
  return {id, Binding::Text, &m, maxBytes, 0};
}
inline Binding BindNumber(int id, double& m) { return {id, Binding::Number, &m, 0, 0}; }
/// A chainage field: a plain number reads as a Number field does, a text beginning with a
/// letter (K5+030.250) in station notation; a station text stays shown while it holds.
inline Binding BindChainage(int id, double& m) { return {id, Binding::Chainage, &m, 0, 0}; }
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
/// with its text selected; no member changes then, and the result is false.
bool Exchange(Toolkit& toolkit, Window& window, const std::vector<Binding>& bindings,
              Direction direction);

}  // namespace kelvane::ui
