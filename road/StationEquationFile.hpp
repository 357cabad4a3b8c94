#pragma once
// The station equation file NAME.kvb beside NAME.kvd: one equation a line, back station and
// ahead station (断前桩号, 断后桩号) in the order of travel, optionally followed by the kind of
// chain (长链 or 短链) and its length, which must agree with the two stations. Read in UTF-8
// or GBK; blank lines, lines starting with "#" and one header line are skipped. Written in
// GBK with CR LF under the header "断前桩号,断后桩号,断链类型,断链长度".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "road/StationEquations.hpp"

namespace kelvane {

/// Largest equation file read: 64 MiB.
inline constexpr std::size_t MAX_EQUATION_FILE_BYTES = 64u << 20;

/// The header line of a written file (GBK), without its line end.
extern const char* const EQUATION_FILE_HEADER;

/// Reads the equations of a file's bytes (each with its line number), in file order. False
/// with a message (GBK) naming the first line that is not an equation; `equations` is then
/// left empty. The order of the equations is not tested here (EquationOrderProblem).
bool ParseEquationFile(std::string_view bytes, std::vector<StationEquation>& equations,
                       std::string& why);

/// The bytes of a file holding `equations`: header, then "back,ahead,kind,length" lines, the
/// stations with their prefixes and as many decimals (3 to 6) as they need, CR LF each.
std::string FormatEquationFile(const std::vector<StationEquation>& equations);

/// NAME.kvb for NAME.kvd.
std::filesystem::path EquationFileFor(const std::filesystem::path& controlFile);

/// Reads the equations of the file without testing their order: false with a message (GBK)
/// when it cannot be read or holds a line that is no equation.
bool ReadEquationFile(const std::filesystem::path& path, std::vector<StationEquation>& equations,
                      std::string& why);

/// Reads and checks the file: false with a message (GBK) when it cannot be read, holds a line
/// that is no equation, or its equations are out of order. `model` is then unchanged.
bool LoadEquationFile(const std::filesystem::path& path, StationEquations& model, std::string& why);

/// Writes `equations` as NAME.kvb beside `controlFile`. Without equations an old NAME.kvb is
/// replaced by one holding none (it belonged to other control data), and none is made where
/// there was none. False when the write fails.
bool SaveEquationsBeside(const std::filesystem::path& controlFile,
                         const std::vector<StationEquation>& equations);

/// Saves through the replacing writer: the old file stays when the write fails.
bool SaveEquationFile(const std::filesystem::path& path,
                      const std::vector<StationEquation>& equations);

}  // namespace kelvane
