#pragma once
// The forms in which `stakes` and `stake` write their result rows. A new form is one more
// entry in OutputFormats().

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/SurveyPoints.hpp"
#include "geometry/Segment.hpp"
#include "road/StationEquations.hpp"
#include "stakes/StakeEngine.hpp"

namespace kelvane::cli {

class Output;

/// Where the rows go, and what the forms need besides them.
struct OutputTarget {
  Output* output = nullptr;  ///< opened
  int mode = 0;              ///< ResultMode of the rows
  const std::vector<std::string>* records = nullptr;  ///< the control records, for drawings
  StationSetup station;  ///< of setting-out rows, for the export's head
  GsiUnit gsiUnit = GsiUnit::Millimetre;              ///< of the GSI forms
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
  /// Hands the last bytes to the output once every row has come; the command then commits
  /// the output. Not called for a run that did not complete. False, with the message (GBK),
  /// when the rows cannot be written in this form; the output is then not committed.
  virtual bool finish(std::string& message) = 0;
};

struct OutputFormat {
  const char* name;  ///< the value of --format
  bool needsFile;    ///< needs -o (a file, or "-" for its bytes on standard output)
  std::unique_ptr<RowWriter> (*open)(const OutputTarget& target);
  bool coordinatesOnly = false;  ///< refuses setting-out lines
  bool instrument = false;       ///< an instrument file (GSI, PNEZD)
};

/// Every form, the default (list) first.
const std::vector<OutputFormat>& OutputFormats();

/// The form named `name`; nullptr when there is none.
const OutputFormat* FindOutputFormat(std::string_view name);

}  // namespace kelvane::cli
