#include "ui/DataExchange.hpp"

#include "text/NumberText.hpp"

namespace kelvane::ui {
namespace {

bool Fail(Toolkit& toolkit, Window& window, int id, const char* message) {
  toolkit.messageBox(message, toolkit.appTitle(), Buttons::Ok, &window);
  window.focusAndSelect(id);
  return false;
}

bool ToMembers(Toolkit& toolkit, Window& window, const Binding& b) {
  switch (b.kind) {
    case Binding::Text: {
      std::string text = window.text(b.id);
      if (b.maxBytes > 0 && text.size() > static_cast<std::size_t>(b.maxBytes))
        return Fail(toolkit, window, b.id, "输入内容过长!");
      *static_cast<std::string*>(b.member) = std::move(text);
      return true;
    }
    case Binding::Number: {
      double value = 0.0;
      if (!ParseDouble(window.text(b.id), value))
        return Fail(toolkit, window, b.id, "请输入一个数字。");
      *static_cast<double*>(b.member) = value;
      return true;
    }
    case Binding::Integer: {
      int value = 0;
      if (!ParseInt(window.text(b.id), value))
        return Fail(toolkit, window, b.id, "请输入一个整数。");
      *static_cast<int*>(b.member) = value;
      return true;
    }
    case Binding::ListSelection: {
      const int row = window.selectedRow(b.id);
      *static_cast<std::string*>(b.member) = row < 0 ? std::string() : window.rowText(b.id, row);
      return true;
    }
    case Binding::RadioGroup: {
      int index = -1;
      for (int id = b.id; id <= b.lastId; ++id)
        if (window.isChecked(id)) {
          index = id - b.id;
          break;
        }
      *static_cast<int*>(b.member) = index;
      return true;
    }
  }
  return true;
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
    case Binding::Integer:
      window.setText(b.id, FormatInt(*static_cast<int*>(b.member)));
      return;
    case Binding::ListSelection:
      window.selectRow(b.id, window.findPrefix(b.id, *static_cast<std::string*>(b.member)));
      return;
    case Binding::RadioGroup: {
      const int index = *static_cast<int*>(b.member);
      for (int id = b.id; id <= b.lastId; ++id) window.setChecked(id, id - b.id == index);
      return;
    }
  }
}

}  // namespace

bool Exchange(Toolkit& toolkit, Window& window, const std::vector<Binding>& bindings,
              Direction direction) {
  for (const Binding& b : bindings) {
    if (direction == Direction::ToWindow)
      ToWindow(window, b);
    else if (!ToMembers(toolkit, window, b))
      return false;
  }
  return true;
}

}  // namespace kelvane::ui
