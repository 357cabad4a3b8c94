#include "cli/StakeRun.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "app/StationDialog.hpp"
#include "cli/ControlInput.hpp"
#include "cli/StakeOutput.hpp"
#include "cli/StationOptions.hpp"
#include "exchange/PointList.hpp"
#include "geometry/AngleText.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr const char* NOT_A_NUMBER = "请输入一个数字。";
constexpr const char* TOO_LONG = "输入内容过长!";
constexpr const char* DEFAULT_DEFLECTION = "90.0000";

/// A refusal with one of the program's messages.
struct Refused {
  std::string message;  ///< GBK
};

/// The options of a command line, by name; FILE apart.
struct Options {
  std::string file;
  std::map<std::string, std::string, std::less<>> values;
};

/// Splits the arguments; an empty `why` means they are well formed.
Options Split(const Args& args, bool range, std::string& why) {
  static const char* const rangeOptions[] = {"--from", "--to", "--step"};
  static const char* const common[] = {"--offset",      "--deflection", "--station",
                                       "--orientation", "--format",     "-o",
                                       "--equations",   "--station-format"};
  auto known = [range](std::string_view name) {
    for (const char* o : common)
      if (name == o) return true;
    if (!range) return name == "--at";
    for (const char* o : rangeOptions)
      if (name == o) return true;
    return false;
  };
  Options options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (name.size() > 1 && name[0] == '-') {
      if (const std::size_t eq = name.find('=');
          name.starts_with("--") && eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      if (!known(name)) {
        why = "unknown option '" + name + "'";
        return options;
      }
      if (!value) {
        if (i + 1 >= args.size()) {
          why = "option '" + name + "' needs a value";
          return options;
        }
        value = args[++i];
      }
      if (!options.values.emplace(name, *value).second) {
        why = "option '" + name + "' given twice";
        return options;
      }
    } else if (!haveFile) {
      options.file = name;
      haveFile = true;
    } else {
      why = "more than one control file";
      return options;
    }
  }
  if (!haveFile) why = "no control file";
  return options;
}

/// A number as a field of the window takes it: one whole finite decimal number.
double Number(std::string_view text) {
  double value = 0.0;
  if (!ParseDouble(text, value) || !std::isfinite(value)) throw Refused{NOT_A_NUMBER};
  return value;
}

/// "NAME,X,Y" of a station or orientation point: the name (UTF-8 on the command line) in
/// GBK, at most POINT_NAME_MAX_BYTES of it, then two numbers.
void Point(const std::string& text, std::string& name, PlanePoint& point) {
  const std::size_t second = text.rfind(',');
  const std::size_t first =
      second == std::string::npos || second == 0 ? std::string::npos : text.rfind(',', second - 1);
  if (first == std::string::npos) throw Refused{NOT_A_NUMBER};
  name = Utf8ToGbk(text.substr(0, first));
  if (name.size() > static_cast<std::size_t>(POINT_NAME_MAX_BYTES)) throw Refused{TOO_LONG};
  point.x = Number(std::string_view(text).substr(first + 1, second - first - 1));
  point.y = Number(std::string_view(text).substr(second + 1));
}

/// The program's messages go to standard error; the run stops at an uncomputable stake.
class RowsToWriter : public StakeListener {
 public:
  RowsToWriter(RowWriter& writer, Io& io) : writer_(writer), io_(io) {}
  void position(double chainage, const StakePosition& at) override {
    writer_.position(chainage, at);
  }
  void line(std::string_view text) override { writer_.row(text); }
  void message(StakeMessage, std::string_view text) override { PrintMessage(io_, text); }

 private:
  RowWriter& writer_;
  Io& io_;
};

/// The GBK form of a file name given on the command line (UTF-8 there, or raw bytes).
std::string GbkName(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return IsValidUtf8(name) ? Utf8ToGbk(name) : name;
}

int Run(const char* commandName, bool range, const Args& args, Io& io) {
  const Command& command = *FindCommand(commandName);
  std::string why;
  const Options options = Split(args, range, why);
  if (!why.empty()) return UsageError(io, command, why);
  auto has = [&](const char* name) { return options.values.count(name) != 0; };
  auto value = [&](const char* name) -> const std::string& {
    return options.values.find(name)->second;
  };
  static const std::vector<const char*> rangeRequired{"--from", "--to", "--step"};
  static const std::vector<const char*> stakeRequired{"--at"};
  for (const char* required : range ? rangeRequired : stakeRequired)
    if (!has(required)) return UsageError(io, command, std::string("missing ") + required);
  if (has("--station") != has("--orientation"))
    return UsageError(io, command, "--station and --orientation go together");
  const OutputFormat* format = FindOutputFormat(has("--format") ? value("--format") : "list");
  if (!format) return UsageError(io, command, "unknown format '" + value("--format") + "'");
  if (format->needsFile && !has("-o"))
    return UsageError(io, command, std::string("format ") + format->name + " needs -o OUT");

  StationOutput stations;
  if (const int status = stations.setUp(has("--equations") ? value("--equations") : "",
                                        has("--station-format") ? value("--station-format") : "",
                                        why);
      status == EXIT_USAGE)
    return UsageError(io, command, why);
  else if (status != EXIT_OK)
    throw Refused{why};
  auto chainage = [&](const char* name) {
    double length = 0.0;
    if (!stations.read(value(name), length, why)) throw Refused{why};
    return length;
  };

  // The fields, in the order of the window's transfer.
  double start = 0.0, end = 0.0, interval = 0.0, at = 0.0;
  if (range) {
    start = chainage("--from");
    end = chainage("--to");
  } else {
    at = chainage("--at");
  }
  StakeOptions stakeOptions;
  stakeOptions.chainageLabels = stations.labels();
  if (has("--offset")) stakeOptions.offset = Number(value("--offset"));
  if (range) interval = Number(value("--step"));
  const std::string deflection =
      has("--deflection") ? Utf8ToGbk(value("--deflection")) : DEFAULT_DEFLECTION;
  if (!IsAngleText(deflection)) throw Refused{"请输入正确的角度（度.分秒）!"};

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(options.file, records, message, &notice)) throw Refused{message};
  if (!notice.empty()) PrintMessage(io, notice);
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  const StakeRefusal refusal =
      range ? engine.checkRange(start, end, interval) : engine.checkStake(at);
  if (refusal != StakeRefusal::None) throw Refused{RefusalMessage(refusal)};

  stakeOptions.deflection = ScanDouble(AngleTextToRadiansText(deflection));
  if (has("--station")) {
    // The station dialog's checks: the orientation point is read first.
    StationSetup& s = stakeOptions.station;
    Point(value("--orientation"), s.orientationName, s.orientation);
    Point(value("--station"), s.stationName, s.station);
    const bool distinct = s.stationName != s.orientationName &&
                          (s.station.x != s.orientation.x || s.station.y != s.orientation.y);
    if (!distinct) throw Refused{"设站点与定向点不可相同!"};
    stakeOptions.mode = SettingOut;
  }

  if (format->coordinatesOnly && stakeOptions.mode == SettingOut)
    throw Refused{POINT_EXPORT_NEEDS_COORDINATES};
  OutputTarget target;
  target.mode = stakeOptions.mode;
  target.standardOutput = io.out;
  target.records = &records;
  target.equations = &stations.equations();
  if (has("-o")) {
    target.path = value("-o");
    target.name = GbkName(target.path);
  }
  std::unique_ptr<RowWriter> writer = format->open(target);
  writer->header(stakeOptions.mode == SettingOut ? SETTING_OUT_HEADER : COORDINATE_HEADER);
  RowsToWriter rows(*writer, io);
  const bool complete = range ? engine.run(start, end, interval, stakeOptions, rows, 0)
                              : engine.stakes(std::span<const double>(&at, 1), stakeOptions, rows);
  if (!writer->finish()) throw Refused{"文件保存失败!"};
  return complete ? EXIT_OK : EXIT_REFUSED;
}

}  // namespace

int RunStakeCommand(const char* name, bool range, const Args& args, Io& io) {
  try {
    return Run(name, range, args, io);
  } catch (const Refused& refused) {
    PrintMessage(io, refused.message);
    return EXIT_REFUSED;
  } catch (const std::bad_alloc&) {
    PrintMessage(io, "内存不足，操作已停止!");
    return EXIT_REFUSED;
  }
}

}  // namespace kelvane::cli
