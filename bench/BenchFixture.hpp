// The fixture the stake benches share: a RAM-backed folder, the 200-record alignment, the
// 1,000-PVI profile over it and a listener that only counts bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "control/ControlRecord.hpp"
#include "road/Profile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::bench {

constexpr int PVIS = 1000;
constexpr double PVI_SPACING = 101.49;  // 1,000 PVIs over the alignment's 101,490 m

// A RAM-backed folder where there is one, so that the disk does not time the writers.
inline std::filesystem::path Folder() {
  return std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
}

// 200 change points 510 m apart: straight, transition, circular arc and transition in turn,
// with points laid out along a gently winding line. The benches are compiled without the GBK
// execution charset: the literals are UTF-8 and are converted for the logic.
inline std::vector<std::string> Alignment() {
  constexpr int RECORDS = 200;
  constexpr double LENGTH = 510.0;
  const char* types[] = {"直线", "缓和曲线", "圆曲线", "缓和曲线"};
  const char* radii[] = {"-∞", "-∞", "-800", "-800"};
  std::vector<std::string> records;
  double x = 3000000.0, y = 500000.0, heading = 0.3;
  for (int i = 0; i < RECORDS; ++i) {
    records.push_back(ControlRecord::compose(
        FormatFixed(i * LENGTH, 3), Utf8ToGbk(i == RECORDS - 1 ? "终点" : types[i % 4]),
        Utf8ToGbk(radii[i % 4]), FormatFixed(x, 3), FormatFixed(y, 3)));
    heading += (i % 4 == 2) ? 0.05 : -0.02;
    x += LENGTH * std::cos(heading);
    y += LENGTH * std::sin(heading);
  }
  return records;
}

// Grades of +2 % and -2 % in turn, a parabola of R 2000 (80 m) at every inner PVI.
inline std::vector<Pvi> Pvis() {
  std::vector<Pvi> pvis(PVIS);
  double z = 100;
  for (int k = 0; k < PVIS; ++k) {
    pvis[k].chainage = k * PVI_SPACING;
    pvis[k].elevation = z;
    pvis[k].radius = k == 0 || k == PVIS - 1 ? 0 : 2000;
    z += (k % 2 == 0 ? 0.02 : -0.02) * PVI_SPACING;
  }
  return pvis;
}

// A stake listener that only counts the bytes of the lines.
struct ByteCount : StakeListener {
  std::size_t bytes = 0;
  void line(std::string_view text) override { bytes += text.size(); }
  void message(StakeMessage, std::string_view) override {}
};

}  // namespace kelvane::bench
