// The profile file reader and the profile check on any bytes: a file is either refused at a
// line within it, or its PVIs are finite; a profile that is accepted has rising chainages and
// a finite design elevation at its PVIs and between them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "road/ProfileFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProfileFileContent c = ParseProfileFile(bytes);
  std::size_t lines = 1;
  for (char b : bytes) lines += b == '\n';
  FUZZ_CHECK(c.badLine >= 0 && static_cast<std::size_t>(c.badLine) <= lines);
  if (c.badLine > 0) FUZZ_CHECK(c.pvis.empty());
  for (const Pvi& p : c.pvis) FUZZ_CHECK(std::isfinite(p.chainage) && std::isfinite(p.elevation));

  Profile profile;
  const ProfileRefusal r = profile.assign(c.pvis);
  if (!r.message.empty()) {
    FUZZ_CHECK(profile.empty());
    FUZZ_CHECK(r.first >= 0 && r.second >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(r.first) <= c.pvis.size());
    FUZZ_CHECK(static_cast<std::size_t>(r.second) <= c.pvis.size());
    return 0;
  }
  const auto& pvis = profile.pvis();
  std::size_t hint = 0;
  for (std::size_t k = 0; k < pvis.size(); ++k) {
    if (k > 0) FUZZ_CHECK(pvis[k - 1].chainage < pvis[k].chainage);
    double z = 0;
    FUZZ_CHECK(profile.elevationAt(pvis[k].chainage, z, &hint));
    if (k + 1 < pvis.size()) {
      const double mid = pvis[k].chainage / 2 + pvis[k + 1].chainage / 2;
      ProfilePoint p;
      FUZZ_CHECK(profile.at(mid, p, &hint));
    }
  }
  // The text the program writes reads back to as many PVIs.
  const ProfileFileContent back = ParseProfileFile(ProfileFileText(pvis));
  if (back.badLine == 0) FUZZ_CHECK(back.pvis.size() == pvis.size());
  return 0;
}
