#pragma once
// A small drawing as data: lines and texts in the drawing's own units (y up). A picture
// control shows it whole, scaled alike in x and y and centred, with a margin for its texts.

#include <string>
#include <vector>

namespace kelvane::ui {

struct PicturePoint {
  double x = 0;
  double y = 0;
};

struct PictureLine {
  std::vector<PicturePoint> points;  ///< a polyline
  bool dashed = false;
  bool thick = false;
};

struct PictureText {
  PicturePoint at;
  std::string text;  ///< GBK
  /// Where the text sits against its point: -1 to its left (right-aligned), 0 centred over
  /// it, +1 to its right.
  int side = 0;
  /// Lines of text above (+) or below (-) the point: 1 just above, -1 just below.
  int row = 1;
};

struct Picture {
  std::vector<PictureLine> lines;
  std::vector<PictureText> texts;
};

}  // namespace kelvane::ui
