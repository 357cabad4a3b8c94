/*
 * Reads and writes a road's intersection points as a text table with one point on each line.
 * Reading goes from size-limited file bytes through decoding and field splitting to per-line
 * checks, where a line's position decides whether it is the start, the end or a point between
 * them. Writing composes the same columns in memory and hands the whole text to the replacing
 * writer. The parser fills a local table and moves it out at the end, so a refused file leaves the
 * caller's table as it was.
 */
#include "road/JdFile.hpp"

#include <cmath>
#include <vector>

#include "control/BoundedRead.hpp"
#include "control/FileSave.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {

const char* const JD_FILE_EXTENSION = ".kvj";
const char* const JD_FILE_HEADER = "交点,X,Y,半径,前缓和曲线长,后缓和曲线长";

namespace {

constexpr int FILE_DECIMALS = 6;

std::string LineName(int number) { return "第" + FormatInt(number) + "行"; }

bool Number(std::string_view field, double& value) { return ParseFiniteDouble(field, value); }

// The fields after the first `used`, all empty.
bool NothingAfter(const std::vector<std::string_view>& fields, std::size_t used) {
  for (std::size_t i = used; i < fields.size(); ++i)
    if (!fields[i].empty()) return false;
  return true;
}

}  // namespace

std::string JdNumberText(double value) {
  std::string text = FormatFixed(value, FILE_DECIMALS);
  const std::size_t point = text.find('.');
  // Without a point the text must stay whole: npos + 1 wraps to 0, and the loop below would cut
  // "450" to "45".
  if (point == std::string::npos) return text;
  std::size_t end = text.size();
  while (end > point + 1 && text[end - 1] == '0') --end;
  // When only zeros followed the point, the point goes too: "450.000000" shrinks to "450." and
  // then to "450".
  if (end == point + 1) --end;
  text.resize(end);
  if (text == "-0") text = "0";
  return text;
}

bool ParseJdFile(std::string_view bytes, JdTable& table, std::string& error) {
  const std::string text = DecodeTextFile(bytes);
  std::vector<TextLine> lines = DataLines(text);
  // One header line: a first line whose X or Y is not a number.
  if (!lines.empty()) {
    const std::vector<std::string_view> f = SplitFields(lines.front().text);
    double v = 0;
    if (f.size() < 3 || !Number(f[1], v) || !Number(f[2], v)) lines.erase(lines.begin());
  }
  JdTable read;
  read.points.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const std::vector<std::string_view> f = SplitFields(line.text);
    const bool start = i == 0;
    const bool end = i + 1 == lines.size() && i > 0;
    IntersectionPoint p;
    if (f.size() < 3 || f[1].empty() || f[2].empty()) {
      error = LineName(line.number) + "应有点名、X和Y!";
      return false;
    }
    if (!Number(f[1], p.x) || !Number(f[2], p.y)) {
      error = LineName(line.number) + "的X或Y不是数字!";
      return false;
    }
    p.name = std::string(f[0]);
    if (start) {
      if (f.size() > 3 && !f[3].empty()) {
        StationValue station;
        if (!ParseStation(f[3], station)) {
          error = LineName(line.number) + "的起点桩号“" + std::string(f[3]) + "”无法识别!";
          return false;
        }
        read.startChainage = station.metres;
        // Only a station written with a prefix replaces the table's own prefix; plain metres
        // change the chainage alone.
        if (station.notation && !station.prefix.empty()) read.stationPrefix = station.prefix;
      }
      if (!NothingAfter(f, 4)) {
        error = LineName(line.number) + "(起点)只能有点名、X、Y和起点桩号!";
        return false;
      }
    } else if (end) {
      if (!NothingAfter(f, 3)) {
        error = LineName(line.number) + "(终点)只能有点名、X和Y!";
        return false;
      }
    } else {
      if (!NothingAfter(f, 6)) {
        error = LineName(line.number) + "的字段过多：交点只有点名、X、Y、半径和两个缓和曲线长!";
        return false;
      }
      // Fields 3 to 5 map to radius, Ls1 and Ls2; an empty one leaves its member at the default.
      double* const targets[] = {&p.radius, &p.ls1, &p.ls2};
      for (std::size_t k = 3; k < f.size() && k < 6; ++k) {
        if (f[k].empty()) continue;
        if (!Number(f[k], *targets[k - 3])) {
          error = LineName(line.number) + "的“" + std::string(f[k]) + "”不是数字!";
          return false;
        }
      }
      // An absent or empty Ls2 copies Ls1: "JD1,0,0,300,40" gives 40 and 40, while an explicit 0
      // in the sixth field stays 0.
      if (f.size() < 6 || f[5].empty()) p.ls2 = p.ls1;
    }
    // Generated numbers follow the position: the start is index 0, so an unnamed point at index 3
    // becomes JD3 even if the others have names.
    if (p.name.empty())
      p.name = start ? "QD" : end ? "ZD" : "JD" + FormatInt(static_cast<long long>(i));
    read.points.push_back(std::move(p));
  }
  table = std::move(read);
  return true;
}

bool ReadJdFile(const std::filesystem::path& path, JdTable& table, std::string& error) {
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_JD_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: error = "交点文件过大!"; return false;
    default: error = "无法打开文件!"; return false;
  }
  return ParseJdFile(bytes, table, error);
}

std::string ComposeJdFile(const JdTable& table) {
  const char* const end = "\r\n";
  std::string text = std::string(JD_FILE_HEADER) + end;
  const std::size_t n = table.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const IntersectionPoint& p = table.points[i];
    // Names are written unquoted, so they must satisfy IsJdName for the line to split back into
    // the same fields.
    text += p.name + "," + JdNumberText(p.x) + "," + JdNumberText(p.y);
    if (i == 0) {
      text += "," + FormatStation(table.startChainage, 3, table.stationPrefix);
    } else if (i + 1 < n && (p.radius != 0 || p.ls1 != 0 || p.ls2 != 0)) {
      // All three values are written, even zeros, because a missing Ls2 would read back as Ls1.
      // The end point gets none, as ParseJdFile refuses extra fields there.
      text += "," + JdNumberText(p.radius) + "," + JdNumberText(p.ls1) + "," + JdNumberText(p.ls2);
    }
    text += end;
  }
  return text;
}

bool IsJdName(std::string_view name) {
  if (name.empty() || name[0] == '#') return false;
  for (char c : name)
    if (c == ',' || c == '\t' || c == ' ' || c == '\r' || c == '\n') return false;
  return true;
}

bool SaveJdFile(const std::filesystem::path& path, const JdTable& table) {
  return SaveFileReplacing(path, ComposeJdFile(table));
}

}  // namespace kelvane
