/*
 * Converts between a text file of PVIs and a checked Profile. Loading has two stages:
 * ParseProfileFile turns bytes into PVIs and stops at the first line it cannot read, then
 * Profile::assign judges the profile as a whole, so a syntax error names a file line and a design
 * error names PVIs. Saving formats the given PVIs without that second check. A ProfileLoad carries
 * the outcome of loading, and ProfileStatusText turns it into one line of text.
 */
#include "road/ProfileFile.hpp"

#include "control/BoundedRead.hpp"
#include "control/FileSave.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

constexpr int FILE_DECIMALS = 6;  ///< curves 5 m apart with radii of 94,000 m need them

bool Number(std::string_view text, double& value) {
  return ParseFiniteDouble(text, value);
}

bool Type(std::string_view text, CurveType& type) {
  if (text.empty() || text == "P" || text == "p") {
    type = CurveType::Parabola;
  } else if (text == "C" || text == "c") {
    type = CurveType::Circle;
  } else if (text == "U" || text == "u") {
    type = CurveType::Unsymmetric;
  } else {
    return false;
  }
  return true;
}

bool IsTypeText(std::string_view text) {
  CurveType t;
  return !text.empty() && Type(text, t);
}

// Takes the fields by value because it may insert one: the five fields "K1+000 100 U 60 40" become
// six with an empty radius in third place. A negative radius still reads here; Profile::assign
// refuses it.
bool ReadLine(std::vector<std::string_view> f, Pvi& p) {
  // Without commas an unsymmetric curve's empty radius cannot be written: "K1+000 100 U 60 40".
  if (f.size() == 5 && IsTypeText(f[2])) f.insert(f.begin() + 2, std::string_view());
  if (f.size() < 2 || f.size() > 6) return false;
  if (!ParseStationMetres(f[0], p.chainage) || !Number(f[1], p.elevation)) return false;
  p.radius = 0;
  if (f.size() > 2 && !f[2].empty() && !Number(f[2], p.radius)) return false;
  if (!Type(f.size() > 3 ? f[3] : std::string_view(), p.type)) return false;
  const std::string_view in = f.size() > 4 ? f[4] : std::string_view();
  const std::string_view out = f.size() > 5 ? f[5] : std::string_view();
  // Lengths given for a parabola or circle refuse the line instead of being dropped.
  if (p.type != CurveType::Unsymmetric) return in.empty() && out.empty();
  // The lengths carry the unsymmetric curve; its radius column stays empty.
  return p.radius == 0 && Number(in, p.lengthIn) && Number(out, p.lengthOut);
}

}  // namespace

const char* const PROFILE_FILE_HEADER = "变坡点桩号,高程,竖曲线半径,类型,前长,后长";

ProfileFileContent ParseProfileFile(std::string_view bytes) {
  const std::string text = DecodeTextFile(bytes);
  ProfileFileContent content;
  bool first = true;
  for (const TextLine& line : DataLines(text)) {
    const std::vector<std::string_view> fields = SplitFields(line.text);
    double chainage = 0;
    // Only the first data line gets this chance; a later line without a chainage is a bad line.
    if (first && !fields.empty() && !ParseStationMetres(fields[0], chainage)) {
      first = false;
      continue;
    }
    first = false;
    Pvi p;
    // The count is tested before the line is read, so the first PVI line past MAX_PVIS is reported
    // as the bad one. Clearing the list keeps callers from using part of a profile.
    if (content.pvis.size() >= MAX_PVIS || !ReadLine(fields, p)) {
      content.badLine = line.number;
      content.pvis.clear();
      return content;
    }
    content.pvis.push_back(p);
  }
  return content;
}

std::string ProfileFileText(const std::vector<Pvi>& pvis) {
  std::string text = PROFILE_FILE_HEADER;
  text += "\r\n";
  for (const Pvi& p : pvis) {
    text += FormatFixed(p.chainage, FILE_DECIMALS);
    text += ',';
    text += FormatFixed(p.elevation, FILE_DECIMALS);
    text += ',';
    if (p.type == CurveType::Unsymmetric) {
      // The leading comma leaves the radius column empty, giving
      // "1000.000000,100.000000,,U,60.000000,40.000000", which ReadLine takes back.
      text += ",U,";
      text += FormatFixed(p.lengthIn, FILE_DECIMALS);
      text += ',';
      text += FormatFixed(p.lengthOut, FILE_DECIMALS);
    } else {
      text += FormatFixed(p.radius, FILE_DECIMALS);
      // A plain grade break writes no type and reads back as Parabola, which with radius 0 has no
      // curve.
      if (p.radius != 0) text += p.type == CurveType::Circle ? ",C" : ",P";
    }
    text += "\r\n";
  }
  return text;
}

bool SaveProfileFile(const std::filesystem::path& path, const std::vector<Pvi>& pvis) {
  return SaveFileReplacing(path, ProfileFileText(pvis));
}

std::filesystem::path ProfilePathFor(const std::filesystem::path& controlFile) {
  std::filesystem::path p = controlFile;
  // Only the last extension changes: "a.b.kvd" gives "a.b.kvz".
  p.replace_extension(".kvz");
  return p;
}

ProfileLoad LoadProfileFile(const std::filesystem::path& path) {
  ProfileLoad load;
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_PROFILE_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    // A missing file is no error: the state stays None and the message empty.
    case BoundedReadStatus::Missing: return load;
    case BoundedReadStatus::TooLarge:
      load.state = ProfileLoad::Refused;
      load.message = "纵断面文件过大，无法打开!";
      return load;
    default:
      load.state = ProfileLoad::Refused;
      load.message = "无法打开纵断面文件!";
      return load;
  }
  ProfileFileContent content = ParseProfileFile(bytes);
  if (content.badLine > 0) {
    load.state = ProfileLoad::Refused;
    load.message = "纵断面文件第" + FormatInt(content.badLine) + "行无法识别!";
    return load;
  }
  // Copied before the move below, so the PVIs remain available when the profile is refused.
  load.pvis = content.pvis;
  const ProfileRefusal refusal = load.profile.assign(std::move(content.pvis));
  if (!refusal.message.empty()) {
    load.state = ProfileLoad::Refused;
    load.message = refusal.message;
    load.firstPvi = refusal.first;
    load.secondPvi = refusal.second;
    return load;
  }
  load.state = ProfileLoad::Loaded;
  return load;
}

std::string ProfileStatusText(const ProfileLoad& load) {
  switch (load.state) {
    case ProfileLoad::None: return "纵断面: 无";
    case ProfileLoad::Loaded:
      return "纵断面: " + FormatInt(static_cast<long long>(load.profile.size())) + "个变坡点";
    case ProfileLoad::Refused: return "纵断面: " + load.message;
  }
  return {};
}

}  // namespace kelvane
