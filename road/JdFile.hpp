#pragma once
// JD files (.kvj): one point a line, "name, X, Y[, R[, Ls1[, Ls2]]]", separated by commas,
// tabs or blanks, in UTF-8 or GBK; "#" lines, blank lines and one header line skipped. The
// first line is the start point (its fourth field the start chainage, in metres or station
// notation), the last the end point.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "road/IntersectionPoints.hpp"

namespace kelvane {

/// Largest JD file read, in bytes.
inline constexpr std::size_t MAX_JD_FILE_BYTES = 64u << 20;

/// Extension of JD files, with its point.
extern const char* const JD_FILE_EXTENSION;

/// The head line the writer puts first, GBK.
extern const char* const JD_FILE_HEADER;

/// Reads a JD table from a file's bytes. Ls2 defaults to Ls1, Ls1 to 0, R to none; a name
/// left empty becomes QD (start), ZD (end) or JD and its number. False with a message (GBK,
/// naming the line) when a line is not understood: a missing or non-numeric X or Y, a field
/// that is not a number, more fields than the line may have.
bool ParseJdFile(std::string_view bytes, JdTable& table, std::string& error);

/// Reads and parses a JD file (regular files only, at most MAX_JD_FILE_BYTES).
bool ReadJdFile(const std::filesystem::path& path, JdTable& table, std::string& error);

/// The file's bytes: the head line, then each point, GBK with CR LF; the start line carries
/// the start chainage in station notation, a JD its R, Ls1 and Ls2 when it has a radius.
std::string ComposeJdFile(const JdTable& table);

/// A number as the file writes it: up to six decimals, no trailing zeros ("450", "0.25").
std::string JdNumberText(double value);

/// A name the file can hold: not empty, without a comma, tab or blank, not starting with "#".
bool IsJdName(std::string_view name);

/// Writes the file through the replacing writer; false when that fails.
bool SaveJdFile(const std::filesystem::path& path, const JdTable& table);

}  // namespace kelvane
