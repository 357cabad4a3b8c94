/*
 * Loads a profile or cross-section file and turns each state other than Loaded into false with a
 * message naming the path. None gets a fixed text or the caller's; other states get the loader's
 * own message.
 */
#include "cli/RoadInput.hpp"

#include "cli/Cli.hpp"

namespace kelvane::cli {

bool LoadProfileInput(const std::string& path, ProfileLoad& load, std::string& message) {
  load = LoadProfileFile(path);
  if (load.state == ProfileLoad::Loaded) return true;
  message = Named(load.state == ProfileLoad::None ? "无法打开纵断面文件!" : load.message, path);
  return false;
}

bool LoadCrossSectionInput(const std::string& path, std::string_view missing,
                           CrossSectionLoad& load, std::string& message) {
  load = LoadCrossSectionFile(path);
  if (load.state == CrossSectionLoad::Loaded) return true;
  message = Named(load.state == CrossSectionLoad::None ? missing : load.message, path);
  return false;
}

}  // namespace kelvane::cli
