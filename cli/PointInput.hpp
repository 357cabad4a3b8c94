#pragma once
// The points that a subcommand reads: a point file, or standard input for "-".

#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "exchange/SurveyPoints.hpp"

namespace kelvane::cli {

/// Reads the measured points of `argument` (a point file in `format`, or "-" for standard
/// input, read to its end and never beyond MAX_POINT_FILE_BYTES). False, with the message
/// (GBK, naming the file or the standard input) in `message`, when it cannot be read or not
/// one line of it is a point. `skipped` gets the message of the lines that were skipped, or an
/// empty text.
bool LoadPoints(Io& io, const std::string& argument, PointsFormat format,
                std::vector<MeasuredPoint>& points, std::string& message, std::string& skipped);

}  // namespace kelvane::cli
