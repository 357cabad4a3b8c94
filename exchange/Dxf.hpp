#pragma once
// Stakes as an ASCII DXF (release 12) drawing: each stake a POINT on layer STAKES and a TEXT
// with its chainage on layer LABELS, and the centre line from the first to the last stake a
// POLYLINE on layer CENTRELINE. Drawing x is the easting (Y), drawing y the northing (X).

#include <string>
#include <vector>

#include "exchange/PointList.hpp"

namespace kelvane {

/// Height of the chainage labels in drawing units (metres).
inline constexpr double DXF_LABEL_HEIGHT = 1.0;

/// Centre-line points (offset 0) from chainage `from` to `to` (metres, from <= to) on the
/// alignment of `records` (control rows 1 to n, at least two), evaluated as the stake lines
/// are: one at each change point between, and on arcs and transitions spaced so that a chord
/// departs from the curve by about a millimetre.
std::vector<ResultPoint> CentreLinePoints(const std::vector<std::string>& records, double from,
                                          double to);

/// The drawing of `points`, with the centre line between the lowest and the highest stake
/// chainage when `records` holds at least two records. Every line ends CR LF.
std::string DxfFromPoints(const std::vector<ResultPoint>& points,
                          const std::vector<std::string>& records);

/// DxfFromPoints of the stakes of coordinate result lines (see ResultPoints; `equations` place
/// the stakes labelled with stations).
std::string DxfFromResults(const std::vector<std::string>& rows,
                           const std::vector<std::string>& records,
                           const StationEquations* equations = nullptr);

}  // namespace kelvane
