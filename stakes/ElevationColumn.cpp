/*
 * Writes the elevation column that follows a result line, manages its header title and reads the
 * value back from a finished row. WriteElevationColumn asks the profile and hands the answer to
 * WriteElevationValue, which formats through WriteMillimetres and pads. ReadRowElevation works
 * from the row's text alone and tells the column from the regular ones by its position.
 */
#include "stakes/ElevationColumn.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

#include "road/Profile.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {
namespace {

constexpr int ELEVATION_DECIMALS = 3;  ///< "%.3lf"

// Below this many millimetres a product z * 1000 is within 2e-7 of its exact value.
constexpr double FAST_MILLIMETRES = 1e9;
// Fractions of a millimetre this close to a half are rounded by the exact writer.
constexpr double TIE_MARGIN = 1e-4;

}  // namespace

// Rounds to whole millimetres and prints integers: 12.3456 gives 12345.6, whole 12345, fraction
// 0.6, n 12346 and "12.346". Large values and near ties go to WriteFixed.
char* WriteMillimetres(char* out, double metres) {
  const double mm = std::fabs(metres * 1000.0);
  // Negated so that NaN also takes the exact writer; below the limit the cast to an integer cannot
  // overflow.
  if (!(mm < FAST_MILLIMETRES)) return WriteFixed(out, metres, ELEVATION_DECIMALS);
  const auto whole = static_cast<unsigned long long>(mm);  // the floor of a value >= 0
  const double fraction = mm - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < TIE_MARGIN) return WriteFixed(out, metres, ELEVATION_DECIMALS);
  // Away from a tie the nearest integer is that of the exact decimal value, as "%.3lf" rounds.
  const unsigned long long n = whole + (fraction > 0.5 ? 1 : 0);
  // The sign comes from the input, not from n, so -0.0001 gives "-0.000" as printf does.
  if (std::signbit(metres)) *out++ = '-';
  out = std::to_chars(out, out + FIXED_TEXT_MAX, n / 1000).ptr;
  unsigned long long digits = n % 1000;
  out[0] = '.';
  out[3] = static_cast<char>('0' + digits % 10);
  digits /= 10;
  out[2] = static_cast<char>('0' + digits % 10);
  out[1] = static_cast<char>('0' + digits / 10);
  return out + 4;
}

const char* const ELEVATION_TITLE = "设计高程  ";
const char* const CENTRE_ELEVATION_TITLE = "中桩高程  ";

std::string HeaderWithElevation(std::string_view header, bool offset) {
  std::string out(header);
  out += offset ? CENTRE_ELEVATION_TITLE : ELEVATION_TITLE;
  return out;
}

bool HasElevationTitle(std::string_view header) {
  return header.ends_with(ELEVATION_TITLE) || header.ends_with(CENTRE_ELEVATION_TITLE);
}

std::string_view ElevationTitleOf(std::string_view header) {
  if (!HasElevationTitle(header)) return {};
  // The view points into the caller's header text and is valid only as long as that text.
  return header.substr(header.size() - ELEVATION_WIDTH);
}

char* WriteElevationValue(char* out, bool known, double elevation) {
  char* end = known ? WriteMillimetres(out, elevation) : out;
  const std::size_t used = static_cast<std::size_t>(end - out);
  // Text of 10 bytes or more is neither cut nor padded, so callers must continue from the returned
  // end.
  if (used < ELEVATION_WIDTH) {
    std::memset(end, ' ', ELEVATION_WIDTH - used);
    end = out + ELEVATION_WIDTH;
  }
  return end;
}

char* WriteElevationColumn(char* out, const Profile& profile, double chainage, std::size_t* hint) {
  double z = 0;
  const bool known = profile.elevationAt(chainage, z, hint);
  return WriteElevationValue(out, known, z);
}

bool ReadRowElevation(std::string_view row, double& elevation) {
  const std::string_view trimmed = TrimRight(row);
  if (trimmed.size() <= COORDINATE_LINE_SIZE) return false;
  const std::size_t blank = trimmed.rfind(' ');
  const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
  // Without an elevation the last field belongs to a regular column and starts earlier; this keeps
  // it from being read as one. On false, elevation is left unchanged.
  if (start < COORDINATE_LINE_SIZE) return false;
  const std::string_view field = trimmed.substr(start);
  if (!IsLengthText(field)) return false;
  elevation = ScanDouble(field);
  return true;
}

}  // namespace kelvane
