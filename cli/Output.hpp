#pragma once
// Where a subcommand writes its result. Every subcommand that writes one goes through Output,
// so that each of them takes "-o -", keeps the old file when the run does not complete and
// reports a failed write.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cli/Cli.hpp"
#include "control/FileSave.hpp"

namespace kelvane::cli {

/// The result of a subcommand: the file named by -o, replaced only when the run completes
/// (a device or FIFO written in place); with "-o -" the same bytes on standard output; without
/// -o the terminal, where GBK text is shown as UTF-8 with LF line ends.
class Output {
 public:
  enum class Kind {
    Terminal,        ///< no -o
    StandardOutput,  ///< -o -: the file's bytes
    File,            ///< -o FILE
  };

  /// `path` is the value of -o, or nullptr without one.
  Output(Io& io, const std::string* path, bool syncToDisk = false);
  /// What the standard output was given is handed on also when the run stopped.
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Kind kind() const { return kind_; }
  /// The output's name for title lines: the file's name without folder, GBK; empty for the
  /// standard output.
  const std::string& name() const { return name_; }

  /// Refuses a file that is one of `inputs` (the same file after links, also through another
  /// name), and with `refuseExisting` a file that exists; then opens the output. False, with
  /// the message (GBK, naming the file) in `message`.
  bool open(std::span<const std::string> inputs, bool refuseExisting, std::string& message);

  /// The result's bytes as a file holds them (GBK, CR LF) or, for Terminal, GBK text.
  void write(std::string_view bytes);

  /// Puts the output in place: the file replaces the old one; False, with the message, when
  /// it could not be written. The standard output is handed on here and checked by Main().
  /// An Output destroyed without commit() leaves an old file as it was.
  bool commit(std::string& message);

 private:
  void flushChunk();

  Io& io_;
  Kind kind_;
  std::string path_;  ///< the -o argument as given
  std::string name_;
  bool sync_;
  std::unique_ptr<FileReplacer> file_;
  std::string chunk_;  ///< bytes gathered for the standard output
};

/// The refusal (GBK, naming the file) of writing over `path` without --force when a regular
/// file is there; empty when there is none.
std::string ExistingFileRefusal(const std::string& path);

/// True when `a` and `b` name one existing file (after links, or as hard links).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kelvane::cli
