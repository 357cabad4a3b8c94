/*
 * Turns each problem that EquationFitProblems reports for the station equations into an alignment
 * finding, using the first and last chainage of the control records' table as the road's range.
 */
#include "stakes/EquationCheck.hpp"

#include "road/Station.hpp"
#include "stakes/ChainageTable.hpp"

namespace kelvane {
namespace {

constexpr int STATION_DECIMALS = 3;

}  // namespace

std::vector<Finding> EquationFindings(const std::vector<std::string>& records,
                                      const std::vector<StationEquation>& equations) {
  std::vector<Finding> findings;
  if (records.size() < 2 || equations.empty()) return findings;
  const ChainageTable table = BuildChainageTable(records);
  for (const EquationProblem& p :
       EquationFitProblems(equations, table.front().chainage, table.back().chainage)) {
    const StationEquation& e = equations[static_cast<std::size_t>(p.index)];
    Finding f;
    f.row = 0;
    // The finding is labelled with the equation's back station and prefix, because row 0 points at
    // no control record.
    f.chainage = FormatStation(e.back, STATION_DECIMALS, e.backPrefix);
    f.kind = FindingKind::Equation;
    f.message = p.message;
    findings.push_back(std::move(f));
  }
  return findings;
}

}  // namespace kelvane
