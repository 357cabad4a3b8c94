// kelvane-cli reverse: chainage and offset of points on the alignment of a control data file.
#include <cmath>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
#include "cli/Options.hpp"
#include "cli/PointInput.hpp"
#include "cli/ReverseDesign.hpp"
#include "cli/StationOptions.hpp"
#include "stakes/Reverse.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int OUTPUT_DECIMALS = 4;  ///< X, Y, chainage and offset

/// "X,Y" as two whole finite numbers.
bool ParsePoint(const std::string& text, PlanePoint& point) {
  // The split is at the first comma. For "1,2,3" the second part is "2,3", which then has to parse
  // as one number.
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
    case ReverseStatus::Far: return "far";
  }
  // Reached just for a value that is none of the enumerators above; a new status needs its own
  // case, or its field stays empty.
  return "";
}

}  // namespace

int RunReverse(const Args& args, Io& io) {
  // Built on the first call and kept, because the parser takes one list while the options come
  // from this command and two shared tables.
  static const std::vector<OptionSpec> options = [] {
    std::vector<OptionSpec> o = {{"--point"}, {"--points"}, {"--points-format"}};
    o.insert(o.end(), std::begin(REVERSE_DESIGN_OPTIONS), std::end(REVERSE_DESIGN_OPTIONS));
    o.insert(o.end(), std::begin(STATION_OPTIONS), std::end(STATION_OPTIONS));
    return o;
  }();
  const Command& self = *FindCommand("reverse");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, options, io, self, 1, 1, "control file", parsed, status))
    return status;
  const std::string& controlPath = parsed.operands.front();
  const bool havePoints = parsed.has("--points");
  // Equal flags mean that both options were given or neither was; havePoints then tells which of
  // the two messages fits.
  if (parsed.has("--point") == havePoints)
    return UsageError(io, self, havePoints ? "give one --point or --points" : "no --point or --points");
  // Stays at Guess unless --points-format is given, and that option is accepted only together with
  // --points.
  PointsFormat pointsFormat = PointsFormat::Guess;
  if (parsed.has("--points-format") &&
      (!havePoints || !ParsePointsFormatName(parsed.value("--points-format"), pointsFormat)))
    return UsageError(io, self, havePoints ? "--points-format is nxy, list, gsi or pnezd"
                                           : "--points-format goes with --points");
  // The loader chooses the status itself: a usage error for a bad option, a refusal for a file it
  // cannot use.
  ReverseDesign design;
  if (!LoadReverseDesign(parsed, io, self, design, status)) return status;

  std::vector<MeasuredPoint> points;
  if (!havePoints) {
    PlanePoint p;
    if (!ParsePoint(parsed.value("--point"), p)) return UsageError(io, self, "--point wants X,Y");
    // The single point becomes a list of one, so it goes through the same output loop as the
    // points of a file.
    points.push_back({"P", p.x, p.y});
  }

  StationOutput stations;
  if (!stations.setUp(parsed, io, self, status)) return status;

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(controlPath, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (!notice.empty()) PrintMessage(io, notice);
  if (records.size() < 2) {
    PrintMessage(io, Named("请检查是否打开控制文件!", controlPath));
    return EXIT_REFUSED;
  }
  if (havePoints) {
    std::string skipped;
    const bool read = LoadPoints(io, parsed.value("--points"), pointsFormat, points, message, skipped);
    // Printed before `read` is looked at, because LoadPoints fills `skipped` also when every line
    // was bad and it returns false.
    if (!skipped.empty()) PrintMessage(io, skipped);
    if (!read) {
      PrintMessage(io, message);
      return EXIT_REFUSED;
    }
  }

  // A row that cannot be computed is reported and passed over; the command stops only when what
  // remains is not usable.
  const ReverseAlignment alignment(records);
  for (int row : alignment.skippedRows()) PrintMessage(io, UncomputableElementMessage(row));
  if (!alignment.usable()) return EXIT_REFUSED;

  std::string line;
  for (const MeasuredPoint& p : points) {
    const ReverseResult r = alignment.locate(PlanePoint(p.x, p.y));
    line = GbkToUtf8(p.name);
    line += ',' + FormatFixed(p.x, OUTPUT_DECIMALS) + ',' + FormatFixed(p.y, OUTPUT_DECIMALS) + ',';
    // The number of columns is the same for every status. A point P at 1,2 that is far from the
    // line gives "P,1.0000,2.0000,,,far", with chainage and offset left empty.
    if (r.status == ReverseStatus::Ok)
      line += (stations.labels()
                   ? GbkToUtf8(stations.equations().formatStation(r.chainage, OUTPUT_DECIMALS))
                   : FormatFixed(r.chainage, OUTPUT_DECIMALS)) +
              ',' + FormatFixed(r.offset, OUTPUT_DECIMALS);
    else
      line += ',';
    line += ',';
    line += StatusText(r.status);
    AppendDesignFields(line, p, r, design);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), io.out);
  }
  // A point beyond the ends or far from the line is told by its status field and does not change
  // the exit status.
  return EXIT_OK;
}

}  // namespace kelvane::cli
