#include "cli/StakeOutput.hpp"

#include <ctime>

#include "cli/Cli.hpp"
#include "control/FileSave.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/PointList.hpp"
#include "stakes/ResultExport.hpp"

namespace kelvane::cli {
namespace {

constexpr const char* LINE_END = "\r\n";
/// Bytes gathered before they are handed on.
constexpr std::size_t CHUNK_BYTES = 1 << 20;

/// Bytes in chunks to a replaced file (never synced: the rows can be made again at any time)
/// or, as UTF-8 with LF, to standard output.
class ChunkedOutput {
 public:
  explicit ChunkedOutput(const OutputTarget& target) : standardOutput_(target.standardOutput) {
    if (!target.path.empty()) file_ = std::make_unique<FileReplacer>(target.path, false);
    chunk_.reserve(CHUNK_BYTES + 4096);
  }
  std::string& chunk() { return chunk_; }
  void maybeFlush() {
    if (chunk_.size() >= CHUNK_BYTES) flush();
  }
  bool finish() {
    flush();
    if (file_) return file_->commit();
    return std::fflush(standardOutput_) == 0 && !std::ferror(standardOutput_);
  }

 private:
  void flush() {
    if (file_)
      file_->write(chunk_);
    else
      PrintGbk(standardOutput_, chunk_);
    chunk_.clear();
  }
  std::FILE* standardOutput_;
  std::unique_ptr<FileReplacer> file_;
  std::string chunk_;
};

/// The result list's rows, each followed by CR LF.
class ListWriter : public RowWriter {
 public:
  explicit ListWriter(const OutputTarget& target) : out_(target) {}
  void header(std::string_view row) override { this->row(row); }
  void row(std::string_view row) override {
    out_.chunk().append(row).append(LINE_END);
    out_.maybeFlush();
  }
  bool finish() override { return out_.finish(); }

 private:
  ChunkedOutput out_;
};

/// The export file of 保存 with the given filter entry.
class ExportWriter : public RowWriter {
 public:
  ExportWriter(const OutputTarget& target, int filterIndex)
      : out_(target), layout_(ChooseResultLayout(target.mode, filterIndex)) {
    out_.chunk() = ResultExportHead(layout_, target.name, std::time(nullptr));
  }
  void header(std::string_view) override {}  // the export writes its own column line
  void row(std::string_view row) override {
    AppendResultExportLine(out_.chunk(), layout_, row);
    out_.maybeFlush();
  }
  bool finish() override { return out_.finish(); }

 private:
  ChunkedOutput out_;
  ResultLayout layout_;
};

/// The whole drawing or point list of the rows once they are complete.
class PointExportWriter : public RowWriter {
 public:
  PointExportWriter(const OutputTarget& target, bool dxf) : target_(target), dxf_(dxf) {}
  void header(std::string_view) override {}
  void row(std::string_view row) override { rows_.emplace_back(row); }
  bool finish() override {
    static const std::vector<std::string> none;
    const std::string bytes = dxf_ ? DxfFromResults(rows_, target_.records ? *target_.records : none,
                                                    target_.equations)
                                   : PointListFromResults(rows_);
    FileReplacer file(target_.path, /*syncToDisk=*/false);
    file.write(bytes);
    return file.commit();
  }

 private:
  OutputTarget target_;
  bool dxf_;
  std::vector<std::string> rows_;
};

std::unique_ptr<RowWriter> OpenList(const OutputTarget& target) {
  return std::make_unique<ListWriter>(target);
}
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

}  // namespace

const std::vector<OutputFormat>& OutputFormats() {
  static const std::vector<OutputFormat> formats{
      {"list", false, OpenList},
      {"table", true, OpenTable},
      {"cad", true, OpenCad},
      {"dxf", true, OpenDxf, true},
      {"points", true, OpenPoints, true},
  };
  return formats;
}

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& f : OutputFormats())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace kelvane::cli
