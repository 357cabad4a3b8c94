/*
 * Writes result rows in the form that --format names. Each entry of one table makes a RowWriter:
 * ListWriter and ExportWriter pass a row to the Output as it comes, while PointExportWriter and
 * InstrumentWriter gather the rows and write the whole file in finish. The caller sends the
 * header, then the rows, then calls finish, and commits the Output itself.
 */
#include "cli/StakeOutput.hpp"

#include <ctime>

#include "cli/Cli.hpp"
#include "cli/Output.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/PointList.hpp"
#include "exchange/StakeExport.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultExport.hpp"

namespace kelvane::cli {
namespace {

constexpr const char* LINE_END = "\r\n";

/// The result list's rows, each followed by CR LF.
class ListWriter : public RowWriter {
 public:
  // The target's output must be set and must outlive the writer, which keeps a reference to it.
  explicit ListWriter(const OutputTarget& target) : out_(*target.output) {}
  // `this->` is needed because the parameter `row` hides the method of that name.
  void header(std::string_view row) override { this->row(row); }
  void row(std::string_view row) override {
    // The member string is reused from row to row, which saves an allocation for each line.
    line_.assign(row).append(LINE_END);
    out_.write(line_);
  }
  // The rows have already gone to the Output, so nothing is left to write or to refuse.
  bool finish(std::string&) override { return true; }

 private:
  Output& out_;
  std::string line_;
};

/// The export file of 保存 with the given filter entry.
class ExportWriter : public RowWriter {
 public:
  ExportWriter(const OutputTarget& target, int filterIndex)
      : out_(*target.output),
        layout_(ChooseResultLayout(target.mode, filterIndex)),
        station_(target.station),
        settingOut_(target.mode == SettingOut) {}
  // The export writes its own column line, with the elevation title the header row has.
  void header(std::string_view row) override {
    // The station goes into the head for setting-out rows; for coordinate rows the span has length
    // 0, so the default station is not passed on.
    out_.write(ResultExportHead(layout_, out_.name(), std::time(nullptr),
                                std::span<const StationSetup>(&station_, settingOut_ ? 1 : 0),
                                ElevationTitleOf(row)));
  }
  void row(std::string_view row) override {
    line_.clear();
    AppendResultExportLine(line_, layout_, row);
    out_.write(line_);
  }
  bool finish(std::string&) override { return true; }

 private:
  Output& out_;
  ResultLayout layout_;
  std::string line_;
  StationSetup station_;
  bool settingOut_;
};

/// The whole drawing or point list of the rows once they are complete.
class PointExportWriter : public RowWriter {
 public:
  // The target is copied, but its pointers still lead to the caller's output, records and
  // equations, which must live until finish.
  PointExportWriter(const OutputTarget& target, bool dxf) : target_(target), dxf_(dxf) {}
  void header(std::string_view) override {}
  // Copied, because a view is good only for the call while finish needs the text of every row.
  void row(std::string_view row) override { rows_.emplace_back(row); }
  bool finish(std::string&) override {
    // Used when the target has no records, so that DxfFromResults still gets a list, an empty one.
    static const std::vector<std::string> none;
    target_.output->write(dxf_ ? DxfFromResults(rows_, target_.records ? *target_.records : none,
                                                target_.equations)
                               : PointListFromResults(rows_));
    return true;
  }

 private:
  OutputTarget target_;
  bool dxf_;
  std::vector<std::string> rows_;
};

/// A GSI or PNEZD file of the rows once they are complete; refused when a point does not fit.
class InstrumentWriter : public RowWriter {
 public:
  InstrumentWriter(const OutputTarget& target, InstrumentForm form)
      : target_(target), form_(form) {}
  void header(std::string_view) override {}
  void row(std::string_view row) override { rows_.emplace_back(row); }
  // The bytes are built in full first, so a refused point leaves the output without a part of the
  // file.
  bool finish(std::string& message) override {
    std::string bytes;
    if (!InstrumentFileFromResults(rows_, form_, target_.gsiUnit, bytes, message)) return false;
    target_.output->write(bytes);
    return true;
  }

 private:
  OutputTarget target_;
  InstrumentForm form_;
  std::vector<std::string> rows_;
};

std::unique_ptr<RowWriter> OpenList(const OutputTarget& target) {
  return std::make_unique<ListWriter>(target);
}
// `table` and `cad` share ExportWriter and differ just in the filter index, 1 here and 2 in
// OpenCad, from which the layout is chosen.
std::unique_ptr<RowWriter> OpenTable(const OutputTarget& target) {
  return std::make_unique<ExportWriter>(target, 1);
}
std::unique_ptr<RowWriter> OpenCad(const OutputTarget& target) {
  return std::make_unique<ExportWriter>(target, 2);
}

std::unique_ptr<RowWriter> OpenDxf(const OutputTarget& target) {
  return std::make_unique<PointExportWriter>(target, true);
}
std::unique_ptr<RowWriter> OpenPoints(const OutputTarget& target) {
  return std::make_unique<PointExportWriter>(target, false);
}

std::unique_ptr<RowWriter> OpenGsi16(const OutputTarget& target) {
  return std::make_unique<InstrumentWriter>(target, InstrumentForm::Gsi16);
}
std::unique_ptr<RowWriter> OpenGsi8(const OutputTarget& target) {
  return std::make_unique<InstrumentWriter>(target, InstrumentForm::Gsi8);
}
std::unique_ptr<RowWriter> OpenPnezd(const OutputTarget& target) {
  return std::make_unique<InstrumentWriter>(target, InstrumentForm::Pnezd);
}

}  // namespace

// Flags left out at the end of an entry are false: `table` and `cad` therefore accept setting-out
// rows, while the five forms after them do not. FindOutputFormat searches this same table.
const std::vector<OutputFormat>& OutputFormats() {
  static const std::vector<OutputFormat> formats{
      {"list", false, OpenList},
      {"table", true, OpenTable},
      {"cad", true, OpenCad},
      {"dxf", true, OpenDxf, true},
      {"points", true, OpenPoints, true},
      {"gsi16", true, OpenGsi16, true, true},
      {"gsi8", true, OpenGsi8, true, true},
      {"pnezd", true, OpenPnezd, true, true},
  };
  return formats;
}

// The match is exact, including case. The pointer leads into the static table and stays valid for
// the whole run of the program.
const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& f : OutputFormats())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace kelvane::cli
