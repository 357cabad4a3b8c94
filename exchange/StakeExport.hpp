#pragma once
// Instrument files of the stakes: GSI-16, GSI-8 and PNEZD of coordinate result rows, the
// points named as the point list names them.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/SurveyPoints.hpp"

namespace kelvane {

/// The element text of a coordinate result row ("直线段", "圆曲段", "缓曲段"): its last blank
/// separated field that does not begin as a number; empty when it has none.
std::string_view RowDescription(std::string_view row);

/// The points of coordinate result rows (rows 1 onward of the result list): name, X and Y as
/// the point list reads them (ResultPoints, ResultPointName), the height where the row holds a
/// design elevation, the element text as description.
std::vector<SurveyPoint> StakeSurveyPoints(const std::vector<std::string>& rows);

enum class InstrumentForm { Gsi16, Gsi8, Pnezd };

/// The instrument file of coordinate result rows: GSI blocks in `unit` or PNEZD lines. False,
/// with the message (GBK) in `error` and `bytes` left alone, when a point does not fit GSI.
bool InstrumentFileFromResults(const std::vector<std::string>& rows, InstrumentForm form,
                               GsiUnit unit, std::string& bytes, std::string& error);

/// Refusal of an instrument file of setting-out lines, which hold no coordinates.
inline constexpr const char* INSTRUMENT_EXPORT_NEEDS_COORDINATES =
    "放样元素没有坐标，请在“逐桩坐标”方式下计算后再导出仪器点文件!";

/// File dialog entries after POINT_EXPORT_FILTERS: GSI-16 in mm and in 0.1 mm, GSI-8 in mm
/// and in 0.1 mm, PNEZD.
extern const char* const INSTRUMENT_EXPORT_FILTERS;
/// Filter index (1-based) of the first instrument entry after the result table, DXF and point
/// list entries.
inline constexpr int INSTRUMENT_FILTER_INDEX = 5;

/// What an entry of the file dialog writes.
struct InstrumentFilter {
  InstrumentForm form;
  GsiUnit unit;
  const char* extension;  ///< ".gsi" or ".csv"
};

/// The instrument file of filter index `filterIndex`; false for an index that is none.
bool FindInstrumentFilter(int filterIndex, InstrumentFilter& filter);

}  // namespace kelvane
