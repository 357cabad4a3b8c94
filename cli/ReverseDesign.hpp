#pragma once
// What `reverse` adds to its points with a profile: the design at the foot, the measured
// height, 填挖 and the check against a target.

#include <memory>
#include <string>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "exchange/SurveyPoints.hpp"
#include "road/CrossSectionRead.hpp"
#include "road/ProfileFile.hpp"
#include "stakes/CutFill.hpp"

namespace kelvane::cli {

/// The options read here.
inline constexpr OptionSpec REVERSE_DESIGN_OPTIONS[] = {
    {"--profile"}, {"--cross-section"}, {"--target-offset"}, {"--tolerance"}};

struct ReverseDesign {
  ProfileLoad profile;
  CrossSectionRead crossSection;
  std::unique_ptr<DesignSurface> surface;  ///< nullptr without --profile
  CutFillTarget target;
};

/// Checks the options and reads the files. False, with the exit status in `status` (a usage
/// error printed, or a refusal with its message), when they cannot be used.
bool LoadReverseDesign(const ParsedArgs& parsed, Io& io, const Command& command,
                       ReverseDesign& design, int& status);

/// Appends ",H,design_elevation,cut_fill" with a profile (each "%.4lf", empty where missing)
/// and ",ok" or ",over" with a tolerance (empty when there is nothing to check).
void AppendDesignFields(std::string& line, const MeasuredPoint& point, const ReverseResult& result,
                        const ReverseDesign& design);

}  // namespace kelvane::cli
