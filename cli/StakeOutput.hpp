#pragma once
// The forms in which `stakes` and `stake` write their result rows. A new form is one more
// entry in OutputFormats().

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Segment.hpp"
#include "road/StationEquations.hpp"

namespace kelvane::cli {

/// Where the rows go: a file, or standard output when `path` is empty.
struct OutputTarget {
  std::filesystem::path path;
  std::string name;  ///< the file's name without folder, GBK (the export's title line)
  int mode = 0;      ///< ResultMode of the rows
  std::FILE* standardOutput = stdout;
  const std::vector<std::string>* records = nullptr;  ///< the control records, for drawings
  const StationEquations* equations = nullptr;  ///< place the stakes labelled with stations
};

/// Receives a command's result rows, the header row first, and writes them in one form.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void header(std::string_view row) = 0;
  /// The position of the stake whose row comes next; forms that draw points use it.
  virtual void position(double chainage, const StakePosition& at) {
    (void)chainage;
    (void)at;
  }
  virtual void row(std::string_view row) = 0;
  /// Puts the output in place; false when it could not be written.
  virtual bool finish() = 0;
};

struct OutputFormat {
  const char* name;  ///< the value of --format
  bool needsFile;    ///< refuses standard output
  std::unique_ptr<RowWriter> (*open)(const OutputTarget& target);
  bool coordinatesOnly = false;  ///< refuses setting-out lines
};

/// Every form, the default (list) first.
const std::vector<OutputFormat>& OutputFormats();

/// The form named `name`; nullptr when there is none.
const OutputFormat* FindOutputFormat(std::string_view name);

}  // namespace kelvane::cli
