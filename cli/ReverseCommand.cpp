// kelvane-cli reverse: chainage and offset of points on the alignment of a control data file.
#include <cmath>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
#include "cli/StationOptions.hpp"
#include "exchange/PointFile.hpp"
#include "stakes/Reverse.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int OUTPUT_DECIMALS = 4;  ///< X, Y, chainage and offset

/// "X,Y" as two whole finite numbers.
bool ParsePoint(const std::string& text, PlanePoint& point) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  double x, y;
  if (!ParseDouble(std::string_view(text).substr(0, comma), x) ||
      !ParseDouble(std::string_view(text).substr(comma + 1), y) || !std::isfinite(x) ||
      !std::isfinite(y))
    return false;
  point = PlanePoint(x, y);
  return true;
}

const char* StatusText(ReverseStatus status) {
  switch (status) {
    case ReverseStatus::Ok: return "ok";
    case ReverseStatus::BeyondStart: return "beyond-start";
    case ReverseStatus::BeyondEnd: return "beyond-end";
  }
  return "";
}

}  // namespace

int RunReverse(const Args& args, Io& io) {
  const Command& self = *FindCommand("reverse");
  std::string controlPath, pointText, pointsPath, equationsPath, stationFormat;
  bool havePoint = false, havePoints = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--point" || a == "--points") {
      if (i + 1 == args.size()) return UsageError(io, self, a + " needs a value");
      if (havePoint || havePoints) return UsageError(io, self, "give one --point or --points");
      (a == "--point" ? havePoint : havePoints) = true;
      (a == "--point" ? pointText : pointsPath) = args[++i];
    } else if (a == "--equations" || a == "--station-format") {
      if (i + 1 == args.size()) return UsageError(io, self, a + " needs a value");
      (a == "--equations" ? equationsPath : stationFormat) = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return UsageError(io, self, "unknown option " + a);
    } else if (controlPath.empty()) {
      controlPath = a;
    } else {
      return UsageError(io, self, "more than one control file");
    }
  }
  if (controlPath.empty()) return UsageError(io, self, "no control file");
  if (!havePoint && !havePoints) return UsageError(io, self, "no --point or --points");

  std::vector<NamedPoint> points;
  if (havePoint) {
    PlanePoint p;
    if (!ParsePoint(pointText, p)) return UsageError(io, self, "--point wants X,Y");
    points.push_back({"P", p});
  }

  StationOutput stations;
  std::string why;
  if (const int status = stations.setUp(equationsPath, stationFormat, why); status != EXIT_OK) {
    if (status == EXIT_USAGE) return UsageError(io, self, why);
    PrintMessage(io, why);
    return EXIT_REFUSED;
  }

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(controlPath, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (!notice.empty()) PrintMessage(io, notice);
  if (records.size() < 2) {
    PrintMessage(io, "请检查是否打开控制文件!");
    return EXIT_REFUSED;
  }
  if (havePoints) {
    PointFileContent content;
    const PointFileStatus status = ReadPointFile(pointsPath, content);
    if (status != PointFileStatus::Read) {
      PrintMessage(io, PointFileStatusMessage(status));
      return EXIT_REFUSED;
    }
    if (!content.badLines.empty()) PrintMessage(io, BadPointLinesMessage(content.badLines));
    points = std::move(content.points);
  }

  const ReverseAlignment alignment(records);
  for (int row : alignment.skippedRows()) PrintMessage(io, UncomputableElementMessage(row));
  if (!alignment.usable()) return EXIT_REFUSED;

  std::string line;
  for (const NamedPoint& p : points) {
    const ReverseResult r = alignment.locate(p.point);
    line = GbkToUtf8(p.name);
    line += ',' + FormatFixed(p.point.x, OUTPUT_DECIMALS) + ',' +
            FormatFixed(p.point.y, OUTPUT_DECIMALS) + ',';
    if (r.status == ReverseStatus::Ok)
      line += (stations.labels()
                   ? GbkToUtf8(stations.equations().formatStation(r.chainage, OUTPUT_DECIMALS))
                   : FormatFixed(r.chainage, OUTPUT_DECIMALS)) +
              ',' + FormatFixed(r.offset, OUTPUT_DECIMALS);
    else
      line += ',';
    line += ',';
    line += StatusText(r.status);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), io.out);
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
