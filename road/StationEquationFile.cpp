/*
 * Reads and writes the text file of station equations. On reading, the bytes pass a size limit,
 * are decoded and split into lines, and each line is checked against itself; LoadEquationFile then
 * lets StationEquations::assign test the order of the equations. On writing, the whole file is
 * formatted in memory before it is handed to the replacing writer. Results are built in locals and
 * moved out at the end, so a failure does not leave half a list behind.
 */
#include "road/StationEquationFile.hpp"

#include <algorithm>
#include <cmath>

#include "control/BoundedRead.hpp"
#include "control/FileSave.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {

const char* const EQUATION_FILE_HEADER = "断前桩号,断后桩号,断链类型,断链长度";

namespace {

constexpr const char* LINE_END = "\r\n";
constexpr const char* LONG_CHAIN = "长链";
constexpr const char* SHORT_CHAIN = "短链";
constexpr int MIN_DECIMALS = 3;
constexpr int MAX_DECIMALS = 6;
/// A written chain length may differ from the stations' by its rounding.
constexpr double LENGTH_TOLERANCE = 0.001;
/// Stations beyond 100,000 km are no road's.
constexpr double MAX_STATION = 1e8;

std::string LineName(int number) {
  return "断链文件第" + FormatInt(number) + "行";
}

// Fewest decimals (3 to 6) that write `value` so that it reads back the same.
int DecimalsFor(double value) {
  // Each try writes and reads back: 12.3456 fails with 3 places (12.346) and passes with 4. Six
  // places are returned without a try, so a value with more digits is written rounded to six.
  for (int d = MIN_DECIMALS; d < MAX_DECIMALS; ++d) {
    double back = 0;
    if (ParseFiniteDouble(FormatFixed(value, d), back) && back == value) return d;
  }
  return MAX_DECIMALS;
}

}  // namespace

// `why` is written only on failure. The equations gather in a local list, which replaces the
// cleared output once every line has passed.
bool ParseEquationFile(std::string_view bytes, std::vector<StationEquation>& equations,
                       std::string& why) {
  equations.clear();
  const std::string text = DecodeTextFile(bytes);
  const std::vector<TextLine> lines = DataLines(text);
  std::vector<StationEquation> read;
  read.reserve(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const TextLine& line = lines[k];
    const std::vector<std::string_view> fields = SplitFields(line.text);
    StationValue back, ahead;
    const bool first = fields.size() >= 1 && ParseStation(fields[0], back);
    // Only the first data line may lack a station in its first field; the same on a later line is
    // an error.
    if (k == 0 && !first) continue;  // the header
    if (!first || fields.size() < 2 || !ParseStation(fields[1], ahead)) {
      why = LineName(line.number) + "不是“断前桩号,断后桩号”!";
      return false;
    }
    if (fields.size() > 4) {
      why = LineName(line.number) + "的字段过多!";
      return false;
    }
    // Written as "not less than" so that a NaN would be refused too.
    if (!(std::fabs(back.metres) < MAX_STATION) || !(std::fabs(ahead.metres) < MAX_STATION)) {
      why = LineName(line.number) + "的桩号超出范围!";
      return false;
    }
    StationEquation e;
    e.back = back.metres;
    e.ahead = ahead.metres;
    // Plain metres, or a station without letters, keep the default prefix "K".
    if (back.notation && !back.prefix.empty()) e.backPrefix = back.prefix;
    if (ahead.notation && !ahead.prefix.empty()) e.aheadPrefix = ahead.prefix;
    e.line = line.number;
    if (fields.size() >= 3 && !fields[2].empty()) {
      const bool isLong = fields[2] == LONG_CHAIN;
      // With equal stations neither kind can be called wrong, so both pass here;
      // EquationOrderProblem reports such an equation. Otherwise the kind must match the stations:
      // 3100 to 3080 is a long chain.
      if ((!isLong && fields[2] != SHORT_CHAIN) || (e.back != e.ahead && isLong != e.isLong())) {
        why = LineName(line.number) + "的断链类型与桩号不符（应为" +
              (e.isLong() ? LONG_CHAIN : SHORT_CHAIN) + "）!";
        return false;
      }
    }
    if (fields.size() >= 4 && !fields[3].empty()) {
      double length = 0;
      // The length is compared as a positive number: for 3100 to 3080 a written 20.0004 passes and
      // -20 does not.
      if (!ParseFiniteDouble(fields[3], length) ||
          !(std::fabs(length - e.chainLength()) <= LENGTH_TOLERANCE)) {
        why = LineName(line.number) + "的断链长度与桩号不符（应为" +
              FormatFixed(e.chainLength(), 3) + "）!";
        return false;
      }
    }
    read.push_back(std::move(e));
  }
  equations = std::move(read);
  return true;
}

std::string FormatEquationFile(const std::vector<StationEquation>& equations) {
  std::string out = EQUATION_FILE_HEADER;
  out += LINE_END;
  for (const StationEquation& e : equations) {
    // The length is a difference of the two stations, so it takes the decimals of the finer one:
    // 3100.1234 (4) and 3080 (3) give 20.1234.
    const int d = std::max(DecimalsFor(e.back), DecimalsFor(e.ahead));
    out += FormatStation(e.back, DecimalsFor(e.back), e.backPrefix);
    out += ',';
    out += FormatStation(e.ahead, DecimalsFor(e.ahead), e.aheadPrefix);
    out += ',';
    out += e.isLong() ? LONG_CHAIN : SHORT_CHAIN;
    out += ',';
    out += FormatFixed(e.chainLength(), d);
    out += LINE_END;
  }
  return out;
}

std::filesystem::path EquationFileFor(const std::filesystem::path& controlFile) {
  std::filesystem::path path = controlFile;
  return path.replace_extension(".kvb");
}

// When the file cannot be read `equations` keeps its contents; when a line is refused,
// ParseEquationFile has emptied it.
bool ReadEquationFile(const std::filesystem::path& path, std::vector<StationEquation>& equations,
                      std::string& why) {
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_EQUATION_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: why = "断链文件过大，无法打开!"; return false;
    default: why = "无法打开断链文件!"; return false;
  }
  return ParseEquationFile(bytes, equations, why);
}

bool LoadEquationFile(const std::filesystem::path& path, StationEquations& model,
                      std::string& why) {
  std::vector<StationEquation> equations;
  if (!ReadEquationFile(path, equations, why)) return false;
  // The order is tested in a separate model, so `model` is replaced only after assign has
  // succeeded.
  StationEquations read;
  if (!read.assign(std::move(equations), why)) return false;
  model = std::move(read);
  return true;
}

bool SaveEquationsBeside(const std::filesystem::path& controlFile,
                         const std::vector<StationEquation>& equations) {
  const std::filesystem::path path = EquationFileFor(controlFile);
  std::error_code error;
  // The overload with an error code reports a failed lookup without throwing. An empty list over
  // an existing file goes on to be saved as a header alone, which reads back as no equations.
  if (equations.empty() && !std::filesystem::exists(path, error)) return true;
  return SaveEquationFile(path, equations);
}

bool SaveEquationFile(const std::filesystem::path& path,
                      const std::vector<StationEquation>& equations) {
  return SaveFileReplacing(path, FormatEquationFile(equations));
}

}  // namespace kelvane
