#pragma once
// Point files for and from survey instruments: Leica GSI-8 and GSI-16 blocks, PNEZD text,
// the point list "name,code,Y,X,H" and "name, X, Y[, H]" lines.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/PointFile.hpp"

namespace kelvane {

/// A point for an instrument: X northing, Y easting, H height, metres; name GBK.
struct SurveyPoint {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  bool hasHeight = false;
  double height = 0.0;
  std::string description;  ///< GBK
};

enum class GsiWordSize { Gsi8, Gsi16 };
enum class GsiUnit { Millimetre, TenthMillimetre };

/// GSI blocks, one a point, each ending CR LF: word 11 (point id, right-aligned with leading
/// zeros, the block number in its info field), 81 easting, 82 northing and 83 height (left out
/// without a height), each "WI..1U" with the unit digit U (0 mm, 6 0.1 mm), a sign and the
/// value's digits zero-padded to 8 (GSI-8) or 16 (GSI-16) places, a blank after every word.
/// GSI-16 blocks begin with "*". A point id that is empty, not printable ASCII or too long,
/// or a value whose digits do not fit, refuses the whole file: `error` (GBK) names the point,
/// and `out` is left alone.
bool FormatGsi(const std::vector<SurveyPoint>& points, GsiWordSize size, GsiUnit unit,
               std::string& out, std::string& error);

/// PNEZD lines "point,northing,easting,elevation,description" ("%.3lf", the elevation empty
/// without a height), UTF-8 with CR LF, no header.
std::string FormatPnezd(const std::vector<SurveyPoint>& points);

/// Formats of measured point files.
enum class PointsFormat {
  Guess,      ///< chosen from the first lines
  NameXY,     ///< "name, X, Y[, H]"
  PointList,  ///< "name,code,Y,X[,H]"
  Gsi,        ///< GSI-8 or GSI-16 blocks with words 11 and 81 to 83
  Pnezd,      ///< "point,northing,easting,elevation[,description]"
};

/// "nxy", "list", "gsi" or "pnezd".
bool ParsePointsFormatName(std::string_view text, PointsFormat& format);

struct MeasuredPoint {
  std::string name;  ///< GBK
  double x = 0.0;    ///< northing
  double y = 0.0;    ///< easting
  bool hasHeight = false;
  double height = 0.0;
};

struct MeasuredPoints {
  std::vector<MeasuredPoint> points;  ///< in file order
  std::vector<int> badLines;          ///< 1-based numbers of the lines that did not parse
  PointsFormat format = PointsFormat::NameXY;  ///< the format read (the guess resolved)
};

/// The format the first data lines of decoded text look like: GSI when a line begins with "*"
/// or a GSI word; otherwise by the fields of the first line that has three or more: five or
/// more with a second field that is no number is the point list, five or more with numbers
/// in the second and third PNEZD, anything else "name, X, Y[, H]".
PointsFormat GuessPointsFormat(std::string_view text);

/// Reads measured points from a file's bytes (UTF-8 or GBK, blank and "#" lines skipped). A
/// line that does not parse is named in badLines and the rest still reads. GSI values are
/// scaled by their unit digit (0 mm, 1 0.001 ft, 6 0.1 mm, 7 0.0001 ft, 8 0.01 mm); a GSI
/// point id loses its leading padding zeros (one zero stays before a point or alone).
MeasuredPoints ParseMeasuredPoints(std::string_view bytes, PointsFormat format);

/// Reads and parses a measured point file as ReadPointFile reads a point file: opened without
/// blocking, a regular file only, never beyond MAX_POINT_FILE_BYTES.
PointFileStatus ReadMeasuredPoints(const std::filesystem::path& path, PointsFormat format,
                                   MeasuredPoints& points);

}  // namespace kelvane
