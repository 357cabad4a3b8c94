// `profile` and `profile-table`: the design elevations and the 竖曲线要素表 of a profile file.
#include <algorithm>
#include <string>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "cli/Output.hpp"
#include "cli/RoadInput.hpp"
#include "road/Station.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"

namespace kelvane::cli {
namespace {

constexpr int DECIMALS = 4;        ///< every number of both tables
constexpr double PERCENT = 100.0;  ///< grades and ω are written in %

const OptionSpec PROFILE_OPTIONS[] = {{"--at"}, {"--from"}, {"--to"}, {"--step"}};

// The profile of the file, or the program's message on standard error.
bool Load(const std::string& file, Profile& profile, Io& io) {
  ProfileLoad load;
  std::string message;
  if (!LoadProfileInput(file, load, message)) {
    PrintMessage(io, message);
    return false;
  }
  profile = std::move(load.profile);
  return true;
}

/// `v` with the tables' decimals at the end of `line`.
void AppendNumber(std::string& line, double v) {
  char digits[FIXED_TEXT_MAX];
  line.append(digits, static_cast<std::size_t>(WriteFixed(digits, v, DECIMALS) - digits));
}

}  // namespace

int RunProfile(const Args& args, Io& io) {
  const Command& command = *FindCommand("profile");
  ParsedArgs p;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, PROFILE_OPTIONS, io, command, 1, 1, "profile file", p, status))
    return status;
  auto has = [&](const char* n) { return p.has(n); };
  auto value = [&](const char* n) -> const std::string& { return p.value(n); };
  const bool range = has("--from") || has("--to") || has("--step");
  if (range == has("--at")) return UsageError(io, command, "give --at, or --from, --to and --step");
  if (range && !(has("--from") && has("--to") && has("--step")))
    return UsageError(io, command, "--from, --to and --step go together");

  double start = 0, end = 0, step = 0;
  const struct {
    const char* option;
    double& value;
    bool (*parse)(std::string_view text, double& value);  ///< chainages may be stations
  } fields[] = {{"--at", start, ParseStationMetres},
                {"--from", start, ParseStationMetres},
                {"--to", end, ParseStationMetres},
                {"--step", step, ParseFiniteDouble}};
  for (const auto& f : fields)
    if (has(f.option) && !f.parse(value(f.option), f.value)) {
      PrintMessage(io, Named("请输入一个数字。", f.option));
      return EXIT_REFUSED;
    }
  if (range) {
    // The stake commands' rule: a running sum from start while not above end.
    if (!(start <= end) || !(step > 0) || start + step == start || end + step == end) {
      PrintMessage(io, RefusalMessage(StakeRefusal::InvalidRange));
      return EXIT_REFUSED;
    }
    if (!(StakeEngine::StakeCount(start, end, step) <= MAX_RUN_STAKES)) {
      PrintMessage(io, RefusalMessage(StakeRefusal::TooManyStakes));
      return EXIT_REFUSED;
    }
  } else {
    end = start;
    step = 1;
  }
  Profile profile;
  if (!Load(p.operands.front(), profile, io)) return EXIT_REFUSED;

  // The last stake of a range that is a whole multiple of the step is the end itself.
  const long long endIndex = range ? StakeEngine::EndStakeIndex(start, end, step) : 0;
  bool outside = false;
  Output output(io, nullptr);
  std::string message;
  output.open({}, false, message);  // the terminal: nothing to refuse
  output.write("chainage,grade,tangent_elevation,vertical_offset,elevation\n");
  char line[5 * (FIXED_TEXT_MAX + 1)];  // five numbers, each with its comma or the line end
  std::size_t hint = 0;
  long long index = 0;
  for (double sum = start;; ++index) {
    const double c = index == endIndex ? end : sum;
    char* at = WriteFixed(line, c, DECIMALS);
    ProfilePoint point;
    if (profile.at(c, point, &hint)) {
      for (double value :
           {point.grade * PERCENT, point.tangentElevation, point.verticalOffset, point.elevation}) {
        *at++ = ',';
        at = WriteFixed(at, value, DECIMALS);
      }
    } else {
      at = std::copy_n(",,,,", 4, at);
      outside = true;
    }
    *at++ = '\n';
    output.write(std::string_view(line, static_cast<std::size_t>(at - line)));
    if (index == endIndex) break;
    const double next = sum + step;
    if (next == sum) break;
    sum = next;
    if (!(sum <= end)) break;
  }
  output.commit(message);
  if (outside) {
    PrintMessage(io, "有桩号超出了纵断面的范围!");
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

int RunProfileTable(const Args& args, Io& io) {
  const Command& command = *FindCommand("profile-table");
  ParsedArgs p;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, {}, io, command, 1, 1, "profile file", p, status)) return status;
  Profile profile;
  if (!Load(p.operands.front(), profile, io)) return EXIT_REFUSED;
  Output output(io, nullptr);
  std::string message;
  output.open({}, false, message);  // the terminal: nothing to refuse
  std::string line =
      "pvi,chainage,elevation,radius,type,grade_in,grade_out,omega,convexity,length,tangent,"
      "external,start,end\n";
  // An empty field where the PVI has no value.
  auto field = [&line](bool has, double value) {
    if (has) AppendNumber(line, value);
    line += ',';
  };
  for (const ProfileElement& e : profile.elements()) {
    const Pvi& v = e.pvi;
    line += FormatInt(e.number);
    line += ',';
    field(true, v.chainage);
    field(true, v.elevation);
    field(v.type != CurveType::Unsymmetric && v.radius != 0, v.radius);
    if (HasCurve(v)) line += static_cast<char>(v.type);
    line += ',';
    field(e.hasGradeIn, e.gradeIn * PERCENT);
    field(e.hasGradeOut, e.gradeOut * PERCENT);
    field(e.hasGradeIn && e.hasGradeOut, e.omega * PERCENT);
    line += ConvexityText(e);  // GBK: the terminal's output shows it as UTF-8
    line += ',';
    if (e.curved) {
      AppendNumber(line, e.length);
      line += ',';
      AppendNumber(line, e.tangent);
      if (v.type == CurveType::Unsymmetric) {
        line += '/';
        AppendNumber(line, e.tangentOut);
      }
      line += ',';
      field(true, e.external);
      field(true, e.start);
      AppendNumber(line, e.end);
    } else {
      line += ",,,,";
    }
    line += '\n';
    output.write(line);
    line.clear();
  }
  output.commit(message);
  return EXIT_OK;
}

}  // namespace kelvane::cli
