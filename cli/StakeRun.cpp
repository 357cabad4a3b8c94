/*
 * Runs `stakes` and `stake` through one function, with `range` choosing between a chainage range
 * and a single stake. Run checks the options, opens the output, reads the control records, lets
 * the engine check the chainages and loads the road files. It then opens a RowWriter, which
 * RowsToWriter feeds from the engine. Usage errors return at once; most later refusals are thrown
 * as Refused, which RunStakeCommand turns into a message and an exit status. Finishing the writer
 * and committing the output come last, in that order.
 */
#include "cli/StakeRun.hpp"

#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "cli/ControlInput.hpp"
#include "cli/Options.hpp"
#include "cli/Output.hpp"
#include "cli/RoadInput.hpp"
#include "cli/StakeOutput.hpp"
#include "cli/StationOptions.hpp"
#include "exchange/PointList.hpp"
#include "exchange/StakeExport.hpp"
#include "geometry/AngleText.hpp"
#include "road/Station.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/PointName.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr const char* NOT_A_NUMBER = "请输入一个数字。";
constexpr const char* TOO_LONG = "输入内容过长!";
// Degrees, then two digits each of minutes and seconds: 90.0000 is a right angle, and 45.3000 is
// 45 degrees 30 minutes, not 45.3 degrees.
constexpr const char* DEFAULT_DEFLECTION = "90.0000";

/// A refusal with one of the program's messages.
struct Refused {
  // Printed as it stands by RunStakeCommand, so the option or file it is about has to be named in
  // it before the throw.
  std::string message;  ///< GBK
};

/// The options of `stakes` (`range`) or of `stake`.
std::vector<OptionSpec> CommandOptions(bool range) {
  // The entries with false, --edges here and --main-points below, are switches: Run asks whether
  // they are present and reads no value.
  std::vector<OptionSpec> options = {
      {"--offset"}, {"--deflection"}, {"--station"}, {"--orientation"}, {"--format"},
      {"-o", true, "--output"}, {"--profile"}, {"--gsi-unit"}, {"--cross-section"},
      {"--edges", false},
  };
  options.insert(options.end(), std::begin(STATION_OPTIONS), std::end(STATION_OPTIONS));
  if (range)
    options.insert(options.end(), {{"--from"}, {"--to"}, {"--step"}, {"--main-points", false}});
  else
    options.push_back({"--at"});
  return options;
}

/// A number as a field of the window takes it: one whole finite decimal number. `option`
/// names it in the message.
double Number(std::string_view text, const char* option) {
  double value = 0.0;
  if (!ParseFiniteDouble(text, value)) throw Refused{Named(NOT_A_NUMBER, option)};
  return value;
}

/// "NAME,X,Y" of the station or orientation point given with `option`: the name (UTF-8 on the
/// command line) in GBK, at most POINT_NAME_MAX_BYTES of it, then two numbers.
void Point(const std::string& text, const char* option, std::string& name, PlanePoint& point) {
  // The commas are searched from the right, so the name may hold commas itself. "A,1,100,200" has
  // its last two commas at 7 and 3, which gives the name "A,1", x 100 and y 200.
  const std::size_t second = text.rfind(',');
  // A comma at position 0 counts as a missing one: `second - 1` would wrap round there and the
  // search would find the same comma again.
  const std::size_t first =
      second == std::string::npos || second == 0 ? std::string::npos : text.rfind(',', second - 1);
  if (first == std::string::npos) throw Refused{Named(NOT_A_NUMBER, option)};
  // Converted before the length test, because the limit counts GBK bytes. Six common Chinese
  // characters are 18 bytes in UTF-8 but 12 in GBK.
  name = Utf8ToGbk(text.substr(0, first));
  if (name.size() > static_cast<std::size_t>(POINT_NAME_MAX_BYTES))
    throw Refused{Named(TOO_LONG, option)};
  point.x = Number(std::string_view(text).substr(first + 1, second - first - 1), option);
  point.y = Number(std::string_view(text).substr(second + 1), option);
}

/// What a refusal of the stake engine is about.
std::string RefusalAbout(StakeRefusal refusal, bool range, const std::string& file) {
  // The result names what the user has to change: the chainage options, the step, or the control
  // file for every other refusal.
  switch (refusal) {
    case StakeRefusal::OutOfRange:
    case StakeRefusal::InvalidRange: return range ? "--from/--to" : "--at";
    case StakeRefusal::TooManyStakes: return "--step";
    default: return file;
  }
}

/// The program's messages go to standard error; the run stops at an uncomputable stake.
class RowsToWriter : public StakeListener {
 public:
  // Both references must outlive the run, as the engine calls back into this object for each
  // stake.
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

int Run(const char* commandName, bool range, const Args& args, Io& io) {
  // The name must be one that FindCommand knows, since its result is dereferenced at once.
  const Command& command = *FindCommand(commandName);
  // Both lists are built on the first call, whichever command is running, and serve later calls
  // too.
  static const std::vector<OptionSpec> rangeSpecs = CommandOptions(true);
  static const std::vector<OptionSpec> stakeSpecs = CommandOptions(false);
  ParsedArgs options;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, range ? rangeSpecs : stakeSpecs, io, command, 1, 1, "control file",
                        options, status))
    return status;
  const std::string& file = options.operands.front();
  auto has = [&](const char* name) { return options.has(name); };
  auto value = [&](const char* name) -> const std::string& { return options.value(name); };
  static const std::vector<const char*> rangeRequired{"--from", "--to", "--step"};
  static const std::vector<const char*> stakeRequired{"--at"};
  // The options are tried in the listed order and the first missing one is reported.
  for (const char* required : range ? rangeRequired : stakeRequired)
    if (!has(required)) return UsageError(io, command, std::string("missing ") + required);
  if (has("--station") != has("--orientation"))
    return UsageError(io, command, "--station and --orientation go together");
  if (has("--edges") && !has("--cross-section"))
    return UsageError(io, command, "--edges needs --cross-section");
  if (has("--edges") && has("--offset"))
    return UsageError(io, command, "--offset applies to no stake with --edges");
  const OutputFormat* format = FindOutputFormat(has("--format") ? value("--format") : "list");
  // A null here means that --format was given, because "list" is in the table; its value can
  // therefore be quoted in the message.
  if (!format) return UsageError(io, command, "unknown format '" + value("--format") + "'");
  if (format->needsFile && !has("-o"))
    return UsageError(io, command, std::string("format ") + format->name + " needs -o OUT");
  GsiUnit gsiUnit = GsiUnit::Millimetre;
  if (has("--gsi-unit")) {
    // The prefix covers gsi16 and gsi8. A new form whose name begins with "gsi" would accept the
    // unit as well.
    if (!std::string_view(format->name).starts_with("gsi"))
      return UsageError(io, command, "--gsi-unit goes with --format gsi16 or gsi8");
    if (value("--gsi-unit") == "0.1mm")
      gsiUnit = GsiUnit::TenthMillimetre;
    else if (value("--gsi-unit") != "mm")
      return UsageError(io, command, "--gsi-unit is mm or 0.1mm");
  }

  // Has to come before the chainages are read, as the lambda below reads them through this object.
  StationOutput stations;
  if (!stations.setUp(options, io, command, status)) return status;
  auto chainage = [&](const char* name) {
    double length = 0.0;
    std::string why;
    if (!stations.read(value(name), length, why)) throw Refused{Named(why, name)};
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
  stakeOptions.mainPoints = has("--main-points");
  if (has("--offset")) stakeOptions.offset = Number(value("--offset"), "--offset");
  // Read after --offset, so when both are bad the message is about --offset.
  if (range) interval = Number(value("--step"), "--step");
  const std::string deflection =
      has("--deflection") ? Utf8ToGbk(value("--deflection")) : DEFAULT_DEFLECTION;
  if (!IsAngleText(deflection)) throw Refused{Named("请输入正确的角度（度.分秒）!", "--deflection")};

  // The output is checked before the computation: its own input is never written over.
  Output output(io, options.find("-o"));
  std::string message;
  // Every input file of the command belongs in this list, so that the output can be compared with
  // it. An option that was not given is an empty entry, and a new input option needs an entry
  // here.
  const std::string inputs[] = {file, has("--profile") ? value("--profile") : std::string(),
                                has("--equations") ? value("--equations") : std::string(),
                                has("--cross-section") ? value("--cross-section") : std::string()};
  if (!output.open(inputs, false, message)) throw Refused{message};

  std::vector<std::string> records;
  std::string notice;
  if (!LoadControlRecords(file, records, message, &notice)) throw Refused{message};
  if (!notice.empty()) PrintMessage(io, notice);
  // The engine gets views into the strings of `records`, so that vector must not be changed or
  // destroyed while the engine is in use.
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  // Checked before the road files are loaded and the writer is opened, so a bad chainage is
  // refused before a row is produced.
  const StakeRefusal refusal =
      range ? engine.checkRange(start, end, interval) : engine.checkStake(at);
  if (refusal != StakeRefusal::None)
    throw Refused{Named(RefusalMessage(refusal), RefusalAbout(refusal, range, file))};

  // The angle goes through a text in radians and is scanned back, so the number has the digits of
  // that text; 90.0000 comes to about 1.5708.
  stakeOptions.deflection = ScanDouble(AngleTextToRadiansText(deflection));
  if (has("--station")) {
    // The station dialog's checks: the orientation point is read first.
    StationSetup& s = stakeOptions.station;
    Point(value("--orientation"), "--orientation", s.orientationName, s.orientation);
    Point(value("--station"), "--station", s.stationName, s.station);
    // The names must differ and so must the positions, where one differing coordinate is enough.
    // A,0,0 with B,0,0 is refused, and so is A,0,0 with A,5,0.
    const bool distinct = s.stationName != s.orientationName &&
                          (s.station.x != s.orientation.x || s.station.y != s.orientation.y);
    if (!distinct) throw Refused{Named("设站点与定向点不可相同!", "--station/--orientation")};
    stakeOptions.mode = SettingOut;
  }

  // Stands after the station block, because that block is what sets the mode to SettingOut.
  if (format->coordinatesOnly && stakeOptions.mode == SettingOut)
    throw Refused{Named(format->instrument ? INSTRUMENT_EXPORT_NEEDS_COORDINATES
                                           : POINT_EXPORT_NEEDS_COORDINATES,
                        "--format")};
  // Declared outside the branch because stakeOptions keeps a pointer into it until the engine has
  // run; the cross-section below follows the same rule.
  ProfileLoad profile;
  if (has("--profile")) {
    if (!LoadProfileInput(value("--profile"), profile, message)) throw Refused{message};
    stakeOptions.profile = &profile.profile;
  }
  CrossSectionLoad crossSection;
  if (has("--cross-section")) {
    if (!LoadCrossSectionInput(value("--cross-section"), "无法打开文件!", crossSection, message))
      throw Refused{message};
    stakeOptions.crossSection = &crossSection.table;
  }
  stakeOptions.edges = has("--edges");
  // Filled in once mode and station are settled, since ExportWriter takes its layout and station
  // from the target in its constructor.
  OutputTarget target;
  target.output = &output;
  target.mode = stakeOptions.mode;
  target.station = stakeOptions.station;
  target.records = &records;
  target.equations = &stations.equations();
  target.gsiUnit = gsiUnit;
  // Declared after `output` and `records`, so it is destroyed before the objects it refers to.
  std::unique_ptr<RowWriter> writer = format->open(target);
  const char* header = stakeOptions.mode == SettingOut ? SETTING_OUT_HEADER : COORDINATE_HEADER;
  // The column holds the centre line's elevation when an offset stake has no cross-fall.
  const bool centreElevation =
      stakeOptions.offset != 0 && !stakeOptions.crossSection && !stakeOptions.edges;
  writer->header(stakeOptions.profile ? HeaderWithElevation(header, centreElevation)
                                      : std::string(header));
  RowsToWriter rows(*writer, io);
  // A single stake is passed as a span of one over `at`; both calls return false when the run
  // stopped early.
  const bool complete = range ? engine.run(start, end, interval, stakeOptions, rows, 0)
                              : engine.stakes(std::span<const double>(&at, 1), stakeOptions, rows);
  // A run that stopped leaves an old file as it was.
  if (!complete) return EXIT_REFUSED;
  // Must come before the commit: the drawing, point list and instrument forms write their bytes in
  // finish, and a false result here keeps the output from being committed.
  if (!writer->finish(message)) throw Refused{message};
  if (!output.commit(message)) throw Refused{message};
  return EXIT_OK;
}

}  // namespace

int RunStakeCommand(const char* name, bool range, const Args& args, Io& io) {
  // The throw has left Run by the time a message is printed, so its writer and output are already
  // destroyed. Exceptions other than these two pass on to the caller.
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
