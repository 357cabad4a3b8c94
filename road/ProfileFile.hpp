#pragma once
// The profile file NAME.kvz beside the control data file NAME.kvd: one 变坡点 a line,
// "chainage, elevation, radius[, type[, lengthIn, lengthOut]]" separated by commas, tabs or
// blanks, in UTF-8 or GBK; "#" lines, blank lines and one header line are skipped. Chainages
// are metres or station notation (K5+030.250). The program writes GBK with CR LF, a header
// line and every number with six decimals.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "road/Profile.hpp"

namespace kelvane {

/// Largest profile file read, in bytes.
inline constexpr std::size_t MAX_PROFILE_FILE_BYTES = 64u << 20;

/// The header line the program writes (GBK, without its line end).
extern const char* const PROFILE_FILE_HEADER;

struct ProfileFileContent {
  std::vector<Pvi> pvis;  ///< in file order
  int badLine = 0;        ///< 1-based line that refused the file; 0 when all lines read
};

/// The PVIs of a file's bytes; stops at the first line that does not read. The header is the
/// first data line when its first field is no chainage.
ProfileFileContent ParseProfileFile(std::string_view bytes);

/// The file's text as the program writes it: header, one line a PVI, CR LF, GBK.
std::string ProfileFileText(const std::vector<Pvi>& pvis);

/// Writes the profile file through the replacing writer; false when it fails (the old file
/// is then untouched).
bool SaveProfileFile(const std::filesystem::path& path, const std::vector<Pvi>& pvis);

/// NAME.kvz beside NAME.kvd.
std::filesystem::path ProfilePathFor(const std::filesystem::path& controlFile);

/// A profile file read and checked.
struct ProfileLoad {
  enum State { None, Loaded, Refused } state = None;
  Profile profile;                  ///< Loaded only
  std::vector<Pvi> pvis;            ///< the PVIs read (also when the profile check refused them)
  std::string message;              ///< GBK: why it was refused
  int firstPvi = 0, secondPvi = 0;  ///< the PVIs a refusal names (1-based, 0 for none)
};

/// Reads and checks the profile file at `path`: None when there is no such file, Refused with
/// a message for one that cannot be read, has a bad line or a profile that does not hold.
ProfileLoad LoadProfileFile(const std::filesystem::path& path);

/// The status line of the main window (GBK): "纵断面: 12个变坡点", "纵断面: 无", or
/// "纵断面: " and the refusal.
std::string ProfileStatusText(const ProfileLoad& load);

}  // namespace kelvane
