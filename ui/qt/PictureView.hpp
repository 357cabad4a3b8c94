#pragma once
// The picture control: a ui::Picture drawn whole into the control, x and y scaled alike.

#include <QWidget>

#include "ui/Picture.hpp"

namespace kelvane::ui::qt {

using ui::Picture;

class PictureView : public QWidget {
 public:
  explicit PictureView(QWidget* parent);
  void setPicture(const Picture& picture);
  const Picture& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Picture picture_;
};

}  // namespace kelvane::ui::qt
