/*
 * Writes points as GSI blocks or PNEZD text and reads measured points back from four line formats.
 * On the way out FormatGsi checks names and digit counts as it builds the text, and hands it over
 * only when every point fits. On the way in ParseMeasuredPoints decodes the bytes, settles the
 * format once for the whole file, and sends each data line to ParseGsiLine or ParseFieldsLine.
 * Throughout, x is the northing and y the easting, while GSI and the point list put the easting
 * first, so the assignments look crossed.
 */
#include "exchange/SurveyPoints.hpp"

#include <cmath>

#include "control/BoundedRead.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr int METRE_DECIMALS = 3;    ///< "%.3lf" of the text exports
constexpr std::size_t GUESS_LINES = 10;  ///< data lines the format guess looks at

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool Number(std::string_view text, double& value) {
  // An infinite or NaN value is refused as well, so the parsers below do not pass one on as a
  // coordinate.
  return ParseDouble(text, value) && std::isfinite(value);
}

bool IsNumber(std::string_view text) {
  double value = 0;
  return Number(text, value);
}

std::string Padded(std::string_view text, std::size_t width, char fill) {
  // text must not be longer than width, or the unsigned difference wraps to a huge count. The
  // callers ensure it by checking the length first, by taking the block number modulo 10000 or by
  // cutting the fraction to its places.
  std::string out(width - text.size(), fill);
  out.append(text);
  return out;
}

/// The value's digits in the unit, without sign or point: "%.3lf" (or "%.4lf") of its
/// magnitude with the point taken out and leading zeros dropped.
std::string UnitDigits(double magnitude, int decimals) {
  // With 3 decimals 12.345 becomes "12345", and 0.05 goes from "0.050" through "0050" to "50". A
  // value that rounds to zero has no other digit left and gives "0".
  std::string text = FormatFixed(magnitude, decimals);
  text.erase(text.find('.'), 1);
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

bool AppendValueWord(std::string& block, const char* wi, double value, GsiUnit unit,
                     std::size_t width) {
  if (!std::isfinite(value)) return false;
  const int decimals = unit == GsiUnit::Millimetre ? 3 : 4;
  const std::string digits = UnitDigits(std::fabs(value), decimals);
  // Checked before anything is appended, so a refused value leaves no half word in block. Northing
  // 3400000 in millimetres has the ten digits "3400000000", which GSI-16 takes and GSI-8 does not.
  if (digits.size() > width) return false;
  block += wi;
  block += "..1";
  block += unit == GsiUnit::Millimetre ? '0' : '6';
  // A small negative value that rounds to zero gets a plus sign, so no "-0" is written.
  block += value < 0 && digits != "0" ? '-' : '+';
  block += Padded(digits, width, '0');
  block += ' ';
  return true;
}

bool ValidPointId(std::string_view name, std::size_t width) {
  if (name.empty() || name.size() > width) return false;
  for (char c : name) {
    // A blank would end the GSI word early. The bytes of a GBK character fail here whether char is
    // signed (negative, below the blank) or unsigned (above "~").
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

/// A GSI word at the front of `token`: two digits of word index, four info characters, sign.
bool IsGsiWord(std::string_view token) {
  // Eight characters are the seven of the head and at least one of data, so substr(7) on an
  // accepted token is in range and not empty. Whatever follows is not looked at, which lets
  // GuessPointsFormat pass a whole line.
  return token.size() >= 8 && IsDigit(token[0]) && IsDigit(token[1]) &&
         (token[6] == '+' || token[6] == '-');
}

// "00000012" becomes "12", "0000" becomes "0" and "0000.5" becomes "0.5".
std::string_view StripPaddingZeros(std::string_view id) {
  while (id.size() > 1 && id.front() == '0' && id[1] != '.') id.remove_prefix(1);
  return id;
}

/// A coordinate word's value in metres from its unit digit and data.
bool GsiValue(std::string_view token, double& metres) {
  const std::string_view data = token.substr(7);
  if (data.empty() || data.size() > 16) return false;
  for (char c : data) {
    if (!IsDigit(c)) return false;
  }
  int decimals = 0;
  double scale = 1.0;
  switch (token[5]) {
    case '0': decimals = 3; break;
    // The scale turns feet into metres, 0.3048 m to the foot.
    case '1': decimals = 3; scale = 0.3048; break;
    case '6': decimals = 4; break;
    case '7': decimals = 4; scale = 0.3048; break;
    case '8': decimals = 5; break;
    default: return false;
  }
  std::string text = token[6] == '-' ? "-" : "";
  // The decimal point is put in as text and the number parsed once, which avoids the rounding of a
  // division. For "81..10+00012345" the data splits into "00012" and "345", giving 12.345; data
  // shorter than the decimals, such as "45", becomes "0.045".
  const std::string whole(data.size() > static_cast<std::size_t>(decimals)
                              ? data.substr(0, data.size() - decimals)
                              : std::string_view("0"));
  text += whole;
  text += '.';
  text += Padded(data.substr(data.size() - std::min<std::size_t>(data.size(), decimals)),
                 static_cast<std::size_t>(decimals), '0');
  double value = 0;
  if (!Number(text, value)) return false;
  metres = value * scale;
  return true;
}

bool ParseGsiLine(std::string_view line, MeasuredPoint& p) {
  if (!line.empty() && line.front() == '*') line.remove_prefix(1);
  bool haveName = false, haveX = false, haveY = false;
  // Words with other indices are passed over, but each token must still look like a GSI word, or
  // the line is bad.
  for (std::string_view token : SplitFields(line)) {
    if (!IsGsiWord(token)) return false;
    const int wi = (token[0] - '0') * 10 + (token[1] - '0');
    if (wi == 11) {
      p.name = std::string(StripPaddingZeros(token.substr(7)));
      haveName = true;
    } else if (wi == 81) {
      haveY = GsiValue(token, p.y);
      if (!haveY) return false;
    } else if (wi == 82) {
      haveX = GsiValue(token, p.x);
      if (!haveX) return false;
    } else if (wi == 83) {
      // A height word that cannot be read fails the whole line; it does not turn into a point
      // without height.
      p.hasHeight = GsiValue(token, p.height);
      if (!p.hasHeight) return false;
    }
  }
  return haveName && haveX && haveY;
}

/// An optional height field: empty is no height.
bool OptionalHeight(std::string_view text, MeasuredPoint& p) {
  if (text.empty()) return true;
  p.hasHeight = Number(text, p.height);
  return p.hasHeight;
}

bool ParseFieldsLine(std::string_view line, PointsFormat format, MeasuredPoint& p) {
  const std::vector<std::string_view> f = SplitFields(line);
  // p may be partly filled when this returns false; ParseMeasuredPoints then drops it.
  if (f.empty() || f[0].empty()) return false;
  p.name = std::string(f[0]);
  switch (format) {
    case PointsFormat::PointList:
      // The second field, the code, is not checked or kept, and Y comes before X.
      return (f.size() == 4 || f.size() == 5) && Number(f[2], p.y) && Number(f[3], p.x) &&
             (f.size() == 4 || OptionalHeight(f[4], p));
    case PointsFormat::Pnezd:
      // Fields after the height are ignored, so a description that contains commas does not spoil
      // the line.
      return f.size() >= 4 && Number(f[1], p.x) && Number(f[2], p.y) && OptionalHeight(f[3], p);
    default:
      // This branch serves NameXY. Guess has been resolved by the time ParseMeasuredPoints calls,
      // and Gsi lines go to ParseGsiLine.
      return (f.size() == 3 || f.size() == 4) && Number(f[1], p.x) && Number(f[2], p.y) &&
             (f.size() == 3 || OptionalHeight(f[3], p));
  }
}

}  // namespace

bool FormatGsi(const std::vector<SurveyPoint>& points, GsiWordSize size, GsiUnit unit,
               std::string& out, std::string& error) {
  const std::size_t width = size == GsiWordSize::Gsi8 ? 8 : 16;
  // Collected in a local and moved to out at the end, so a refusal at a late point leaves out
  // untouched.
  std::string text;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SurveyPoint& p = points[i];
    if (!ValidPointId(p.name, width)) {
      error = "点名“" + p.name + "”无法写入GSI-" + FormatInt(static_cast<long long>(width)) +
              "（最多" + FormatInt(static_cast<long long>(width)) + "个ASCII字符）!";
      return false;
    }
    if (size == GsiWordSize::Gsi16) text += '*';
    // The number wraps to fit its four places: the 9999th point has "9999", the 10000th "0000" and
    // the next "0001". Point "12" as the first GSI-8 block begins "110001+00000012 ".
    const std::string block = FormatInt(static_cast<long long>((i + 1) % 10000));
    text += "11";
    text += Padded(block, 4, '0');
    text += '+';
    text += Padded(p.name, width, '0');
    text += ' ';
    if (!AppendValueWord(text, "81", p.y, unit, width) ||
        !AppendValueWord(text, "82", p.x, unit, width) ||
        (p.hasHeight && !AppendValueWord(text, "83", p.height, unit, width))) {
      error = "点“" + p.name + "”的坐标超出GSI-" + FormatInt(static_cast<long long>(width)) +
              "的位数，请换用" +
              (size == GsiWordSize::Gsi8 ? (unit == GsiUnit::Millimetre ? "GSI-16!" : "GSI-16或毫米单位!")
                                         : "毫米单位!");
      return false;
    }
    text += "\r\n";
  }
  out = std::move(text);
  return true;
}

std::string FormatPnezd(const std::vector<SurveyPoint>& points) {
  std::string gbk;
  for (const SurveyPoint& p : points) {
    gbk += p.name;
    gbk += ',';
    gbk += FormatFixed(p.x, METRE_DECIMALS);
    gbk += ',';
    gbk += FormatFixed(p.y, METRE_DECIMALS);
    gbk += ',';
    if (p.hasHeight) gbk += FormatFixed(p.height, METRE_DECIMALS);
    gbk += ',';
    gbk += p.description;
    gbk += "\r\n";
  }
  // Names and descriptions are GBK, so the text is put together in GBK and converted once as a
  // whole.
  return GbkToUtf8(gbk);
}

bool ParsePointsFormatName(std::string_view text, PointsFormat& format) {
  if (text == "nxy") format = PointsFormat::NameXY;
  else if (text == "list") format = PointsFormat::PointList;
  else if (text == "gsi") format = PointsFormat::Gsi;
  else if (text == "pnezd") format = PointsFormat::Pnezd;
  else return false;
  return true;
}

PointsFormat GuessPointsFormat(std::string_view text) {
  const std::vector<TextLine> lines = DataLines(text);
  for (std::size_t i = 0; i < lines.size() && i < GUESS_LINES; ++i) {
    std::string_view line = lines[i].text;
    // A GSI line is recognised before any splitting, whatever its field count.
    if (line.front() == '*' || IsGsiWord(line)) return PointsFormat::Gsi;
    const std::vector<std::string_view> f = SplitFields(line);
    // Lines with fewer than three fields decide nothing. A line with enough fields but no numbers
    // where they are expected, such as a column heading, also leaves the choice to the next one.
    if (f.size() < 3) continue;
    if (f.size() >= 5) {
      if (!IsNumber(f[1]) && IsNumber(f[2]) && IsNumber(f[3])) return PointsFormat::PointList;
      if (IsNumber(f[1]) && IsNumber(f[2])) return PointsFormat::Pnezd;
    }
    // PNEZD lines of four fields land here too, which does no harm: both formats read them as
    // name, X, Y and height.
    if (IsNumber(f[1]) && IsNumber(f[2])) return PointsFormat::NameXY;
  }
  return PointsFormat::NameXY;
}

MeasuredPoints ParseMeasuredPoints(std::string_view bytes, PointsFormat format) {
  const std::string text = DecodeTextFile(bytes);
  MeasuredPoints result;
  // The guess sees the decoded text, not the raw bytes, and the resolved format is stored so that
  // the caller can tell what was read.
  result.format = format == PointsFormat::Guess ? GuessPointsFormat(text) : format;
  for (const TextLine& line : DataLines(text)) {
    MeasuredPoint p;
    const bool ok = result.format == PointsFormat::Gsi
                        ? ParseGsiLine(line.text, p)
                        : ParseFieldsLine(line.text, result.format, p);
    if (ok && !p.name.empty()) {
      result.points.push_back(std::move(p));
    } else {
      result.badLines.push_back(line.number);
    }
  }
  return result;
}

PointFileStatus ReadMeasuredPoints(const std::filesystem::path& path, PointsFormat format,
                                   MeasuredPoints& points) {
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_POINT_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: return PointFileStatus::TooLarge;
    default: return PointFileStatus::CannotOpen;
  }
  // Reached after a complete read only; on the other statuses points keeps its old value.
  points = ParseMeasuredPoints(bytes, format);
  return PointFileStatus::Read;
}

}  // namespace kelvane
