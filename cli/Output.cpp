/*
 * Sends a subcommand's result to the terminal, to standard output or to a file. Callers use
 * open(), write() and commit() in that order. Bytes for a file go to a FileReplacer and take the
 * old file's place at commit(); those for the other two gather in a chunk that is flushed when
 * full, at commit() or on destruction.
 */
#include "cli/Output.hpp"

#include <sys/stat.h>

#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

/// Bytes gathered for the standard output before they are handed on.
constexpr std::size_t CHUNK_BYTES = 1 << 20;

std::string SaveMessage(SaveProblem problem, const std::string& path) {
  switch (problem) {
    case SaveProblem::LinkLoop: return Named("符号链接循环，无法保存!", path);
    case SaveProblem::NotAFile: return Named("不是普通文件，无法保存!", path);
    default: return Named("文件保存失败!", path);
  }
}

}  // namespace

std::string ExistingFileRefusal(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file counts. Folders and devices pass here and are
  // left to the later open.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return Named("文件已存在（覆盖请加 --force）!", path);
  return {};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

Output::Output(Io& io, const std::string* path, bool syncToDisk)
    : io_(io),
      kind_(!path ? Kind::Terminal : *path == "-" ? Kind::StandardOutput : Kind::File),
      sync_(syncToDisk) {
  if (kind_ == Kind::File) {
    path_ = *path;
    name_ = ArgumentGbk(std::filesystem::path(path_).filename().string());
  }
}

Output::~Output() {
  // commit() empties the chunk, so nothing is printed twice after a completed run.
  if (kind_ != Kind::File && !chunk_.empty()) flushChunk();
}

bool Output::open(std::span<const std::string> inputs, bool refuseExisting,
                  std::string& message) {
  if (kind_ != Kind::File) {
    // write() appends before it tests the size, so the chunk can pass the limit by one piece; the
    // extra room spares a reallocation for pieces up to 4096 bytes.
    chunk_.reserve(CHUNK_BYTES + 4096);
    return true;
  }
  if (path_.empty()) {
    message = Named("请输入文件名!", "-o");
    return false;
  }
  for (const std::string& input : inputs)
    if (input != "-" && SameFile(input, path_)) {
      message = Named("输出文件与输入文件相同!", path_);
      return false;
    }
  // The assignment inside the condition also clears `message` when there is no refusal.
  if (refuseExisting && !(message = ExistingFileRefusal(path_)).empty()) return false;
  file_ = std::make_unique<FileReplacer>(path_, sync_);
  if (!file_->isOpen()) {
    message = SaveMessage(file_->problem(), path_);
    file_.reset();
    return false;
  }
  return true;
}

void Output::write(std::string_view bytes) {
  if (kind_ == Kind::File) {
    if (file_) file_->write(bytes);
    return;
  }
  chunk_.append(bytes);
  if (chunk_.size() >= CHUNK_BYTES) flushChunk();
}

void Output::flushChunk() {
  if (kind_ == Kind::Terminal)
    PrintGbk(io_.out, chunk_);
  else
    std::fwrite(chunk_.data(), 1, chunk_.size(), io_.out);
  chunk_.clear();
}

bool Output::commit(std::string& message) {
  if (kind_ != Kind::File) {
    // Main() checks and reports the standard output once all is written.
    flushChunk();
    return true;
  }
  if (file_ && file_->commit()) return true;
  // Without an open replacer, because open() failed or was not called, the general save failure is
  // reported.
  message = SaveMessage(file_ ? file_->problem() : SaveProblem::Failed, path_);
  return false;
}

}  // namespace kelvane::cli
