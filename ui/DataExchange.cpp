/*
 * Moves values between a window's controls and the variables its bindings point to. Toward the
 * window, each binding is written straight to its control. From the window there are two passes:
 * Read parses and checks each field into a FieldValue, and Store copies the values to the members
 * once all have passed. The first refused field shows a message, takes the focus and ends the
 * exchange with false. A member pointer is cast by the binding's kind alone, so the kind must
 * match the variable's real type.
 */
#include "ui/DataExchange.hpp"

#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane::ui {
namespace {

// The result is always false, so Read can report and refuse in one statement. A null caption puts
// the application title on the message.
bool Fail(Toolkit& toolkit, Window& window, int id, const char* message, const char* caption) {
  toolkit.messageBox(message, caption ? std::string(caption) : toolkit.appTitle(), Buttons::Ok,
                     &window);
  window.focusAndSelect(id);
  return false;
}

/// One field's value read from the window, before it is stored in its member.
struct FieldValue {
  // The binding's kind decides which one is filled: text for Text and ListSelection, number for
  // Number and Chainage, integer for Integer and RadioGroup.
  std::string text;
  double number = 0.0;
  int integer = 0;
};

bool Read(Toolkit& toolkit, Window& window, const Binding& b, FieldValue& v, const char* caption) {
  switch (b.kind) {
    case Binding::Text:
      v.text = window.text(b.id);
      // The limit counts bytes, not characters, and a maxBytes of 0 or less means no limit.
      if (b.maxBytes > 0 && v.text.size() > static_cast<std::size_t>(b.maxBytes))
        return Fail(toolkit, window, b.id, "输入内容过长!", caption);
      return true;
    case Binding::Number:
      // A value beyond the double range is no number the program can compute with.
      if (!ParseFiniteDouble(window.text(b.id), v.number))
        return Fail(toolkit, window, b.id, "请输入一个数字。", caption);
      return true;
    case Binding::Chainage: {
      const std::string text = window.text(b.id);
      if (b.numberText) {
        std::string why;
        // The binding's own reader supplies the reason for a refusal, which becomes the message.
        if (!b.numberText->read(text, v.number, why))
          return Fail(toolkit, window, b.id, why.c_str(), caption);
        return true;
      }
      if (!ParseChainageText(text, v.number))
        return Fail(toolkit, window, b.id, "请输入一个数字。", caption);
      return true;
    }
    case Binding::Integer:
      if (!ParseInt(window.text(b.id), v.integer))
        return Fail(toolkit, window, b.id, "请输入一个整数。", caption);
      return true;
    case Binding::ListSelection: {
      const int row = window.selectedRow(b.id);
      // With no row selected the text stays empty, and Store then empties the member.
      if (row >= 0) v.text = window.rowText(b.id, row);
      return true;
    }
    case Binding::RadioGroup:
      // Stays -1 when no button is checked. The group's ids must be consecutive, as the index is
      // the distance from the first: with ids 100 to 102 and 101 checked it is 1.
      v.integer = -1;
      for (int id = b.id; id <= b.lastId; ++id)
        if (window.isChecked(id)) {
          v.integer = id - b.id;
          break;
        }
      return true;
  }
  return true;
}

// Runs only after every field was read. The text is moved out of v, so a value can be stored once.
void Store(const Binding& b, FieldValue& v) {
  switch (b.kind) {
    case Binding::Text:
    case Binding::ListSelection: *static_cast<std::string*>(b.member) = std::move(v.text); return;
    case Binding::Number:
    case Binding::Chainage: *static_cast<double*>(b.member) = v.number; return;
    case Binding::Integer:
    case Binding::RadioGroup: *static_cast<int*>(b.member) = v.integer; return;
  }
}

void ToWindow(Window& window, const Binding& b) {
  switch (b.kind) {
    case Binding::Text:
      // A combo selects its first entry that begins with the text; an editable one shows the
      // text itself when none does.
      if (window.comboCount(b.id) >= 0) {
        const std::string& text = *static_cast<std::string*>(b.member);
        const int match = window.findPrefix(b.id, text);
        if (match >= 0)
          window.selectComboEntry(b.id, match);
        else
          window.setText(b.id, text);
      } else {
        window.setText(b.id, *static_cast<std::string*>(b.member));
      }
      return;
    case Binding::Number:
      window.setText(b.id, FormatGeneral(*static_cast<double*>(b.member)));
      return;
    case Binding::Chainage: {
      const double value = *static_cast<double*>(b.member);
      const std::string shown = window.text(b.id);
      double metres = 0;
      std::string why;
      // A station text already shown that reads back to exactly the member's value stays as it
      // stands, so its written form survives. Any difference, or text that is no station, is
      // overwritten.
      const bool holds = LooksLikeStation(shown) &&
                         (b.numberText ? b.numberText->read(shown, metres, why)
                                       : ParseStationMetres(shown, metres)) &&
                         metres == value;
      if (!holds)
        window.setText(b.id, b.numberText ? b.numberText->write(value) : FormatGeneral(value));
      return;
    }
    case Binding::Integer:
      window.setText(b.id, FormatInt(*static_cast<int*>(b.member)));
      return;
    case Binding::ListSelection:
      window.selectRow(b.id, window.findPrefix(b.id, *static_cast<std::string*>(b.member)));
      return;
    case Binding::RadioGroup: {
      const int index = *static_cast<int*>(b.member);
      // An index of -1 matches no id and so clears the whole group, which mirrors what Read gives
      // for an unchecked group.
      for (int id = b.id; id <= b.lastId; ++id) window.setChecked(id, id - b.id == index);
      return;
    }
  }
}

}  // namespace

bool Exchange(Toolkit& toolkit, Window& window, const std::vector<Binding>& bindings,
              Direction direction, const char* caption) {
  if (direction == Direction::ToWindow) {
    for (const Binding& b : bindings) ToWindow(window, b);
    return true;
  }
  // Every field is read before any member changes, so a refused field leaves them all.
  std::vector<FieldValue> values(bindings.size());
  for (std::size_t i = 0; i < bindings.size(); ++i)
    if (!Read(toolkit, window, bindings[i], values[i], caption)) return false;
  // Values are stored in list order, so if two bindings share a member the later one wins.
  for (std::size_t i = 0; i < bindings.size(); ++i) Store(bindings[i], values[i]);
  return true;
}

}  // namespace kelvane::ui
