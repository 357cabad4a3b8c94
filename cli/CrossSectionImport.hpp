#pragma once
// import-landxml's cross-section: the superelevation of the chosen alignment written as
// OUT.kvc beside OUT.kvd, with the normal crown and widths of --crown and --width.

#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "exchange/LandXml.hpp"
#include "road/CrossSection.hpp"

namespace kelvane::cli {

/// The cross-section file an import writes, made before the control data file is written.
struct PlannedCrossSection {
  bool write = false;
  std::string path;  ///< OUT.kvc
  CrossSection table;
};

/// Makes the table from the alignment's superelevation, checks the options and that OUT.kvc
/// may be written (an existing one only with --force). Prints notices and warnings; false with
/// `status` set when the run stops.
bool PlanCrossSection(Io& io, const ParsedArgs& parsed, const LandXmlDocument& document,
                      const LandXmlAlignment& alignment, const std::vector<std::string>& records,
                      PlannedCrossSection& plan, int& status);

/// Writes the planned file; false with the message printed.
bool WriteCrossSection(Io& io, const PlannedCrossSection& plan);

}  // namespace kelvane::cli
