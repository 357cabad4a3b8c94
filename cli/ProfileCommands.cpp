// `profile` and `profile-table`: the design elevations and the 竖曲线要素表 of a profile file.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "road/ProfileFile.hpp"
#include "road/Station.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int DECIMALS = 4;        ///< every number of both tables
constexpr double PERCENT = 100.0;  ///< grades and ω are written in %
constexpr std::size_t FLUSH_AT = 1u << 16;

const OptionSpec PROFILE_OPTIONS[] = {{"--at"}, {"--from"}, {"--to"}, {"--step"}};

// The profile of the file, or the program's message on standard error.
bool Load(const std::string& file, Profile& profile, Io& io) {
  ProfileLoad load = LoadProfileFile(file);
  if (load.state == ProfileLoad::None) {
    PrintMessage(io, Named("无法打开纵断面文件!", file));
    return false;
  }
  if (load.state == ProfileLoad::Refused) {
    PrintMessage(io, Named(load.message, file));
    return false;
  }
  profile = std::move(load.profile);
  return true;
}

/// Lines into a buffer that goes to the stream in large writes.
class Out {
 public:
  explicit Out(std::FILE* stream) : stream_(stream) {
    buffer_.reserve(FLUSH_AT + 4 * FIXED_TEXT_MAX);
  }
  ~Out() { flush(); }
  void text(std::string_view s) { buffer_.append(s); }
  void number(double v) {
    char digits[FIXED_TEXT_MAX];
    buffer_.append(digits, static_cast<std::size_t>(WriteFixed(digits, v, DECIMALS) - digits));
  }
  void comma() { buffer_ += ','; }
  void end() {
    buffer_ += '\n';
    if (buffer_.size() >= FLUSH_AT) flush();
  }
  void flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
    buffer_.clear();
  }

 private:
  std::FILE* stream_;
  std::string buffer_;
};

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
  for (const char* option : {"--at", "--from", "--to", "--step"}) {
    if (!has(option)) continue;
    double& v = option[2] == 'a' || option[2] == 'f' ? start : option[2] == 't' ? end : step;
    const bool ok = option[2] == 's' ? ParseFiniteDouble(value(option), v)
                                     : ParseStationMetres(value(option), v);
    if (!ok) {
      PrintMessage(io, Named("请输入一个数字。", option));
      return EXIT_REFUSED;
    }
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
  {
    Out out(io.out);
    out.text("chainage,grade,tangent_elevation,vertical_offset,elevation\n");
    std::size_t hint = 0;
    long long index = 0;
    for (double sum = start;; ++index) {
      const double c = index == endIndex ? end : sum;
      out.number(c);
      ProfilePoint point;
      if (profile.at(c, point, &hint)) {
        out.comma();
        out.number(point.grade * PERCENT);
        out.comma();
        out.number(point.tangentElevation);
        out.comma();
        out.number(point.verticalOffset);
        out.comma();
        out.number(point.elevation);
      } else {
        out.text(",,,,");
        outside = true;
      }
      out.end();
      if (index == endIndex) break;
      const double next = sum + step;
      if (next == sum) break;
      sum = next;
      if (!(sum <= end)) break;
    }
  }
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
  Out out(io.out);
  out.text(
      "pvi,chainage,elevation,radius,type,grade_in,grade_out,omega,convexity,length,tangent,"
      "external,start,end\n");
  for (const ProfileElement& e : profile.elements()) {
    const Pvi& v = e.pvi;
    out.text(FormatInt(e.number));
    out.comma();
    out.number(v.chainage);
    out.comma();
    out.number(v.elevation);
    out.comma();
    if (v.type != CurveType::Unsymmetric && v.radius != 0) out.number(v.radius);
    out.comma();
    if (HasCurve(v)) out.text(std::string(1, static_cast<char>(v.type)));
    out.comma();
    if (e.hasGradeIn) out.number(e.gradeIn * PERCENT);
    out.comma();
    if (e.hasGradeOut) out.number(e.gradeOut * PERCENT);
    out.comma();
    if (e.hasGradeIn && e.hasGradeOut) out.number(e.omega * PERCENT);
    out.comma();
    out.text(GbkToUtf8(ConvexityText(e)));
    out.comma();
    if (e.curved) {
      out.number(e.length);
      out.comma();
      out.number(e.tangent);
      if (v.type == CurveType::Unsymmetric) {
        out.text("/");
        out.number(e.tangentOut);
      }
      out.comma();
      out.number(e.external);
      out.comma();
      out.number(e.start);
      out.comma();
      out.number(e.end);
    } else {
      out.text(",,,,");
    }
    out.end();
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
