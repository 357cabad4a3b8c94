#pragma once
// The vertical profile of a road: the 变坡点 (PVIs) with their elevations and vertical curves,
// the grades between them and the design elevation at any chainage inside the profile.
//
// Conventions: chainages, lengths L and T and a curve's start and end are horizontal
// (chainage) distances; grades are rise over run (0.05 is 5 %); ω = grade out − grade in
// (ω > 0 concave 凹, ω < 0 convex 凸); E is the vertical distance between the PVI and the curve;
// the vertical offset is signed: design elevation = tangent elevation + vertical offset, the
// tangent elevation being that of the grade line on the side of the nearer tangent point.

#include <cstddef>
#include <string>
#include <vector>

namespace kelvane {

/// Kind of the vertical curve at a PVI.
enum class CurveType : char {
  Parabola = 'P',     ///< quadratic parabola, L = R|ω| (the default)
  Circle = 'C',       ///< exact circle of radius R tangent to both grade lines
  Unsymmetric = 'U',  ///< two parabolas of horizontal lengths lengthIn and lengthOut
};

/// One 变坡点 as the design gives it.
struct Pvi {
  double chainage = 0;   ///< metres
  double elevation = 0;  ///< metres
  double radius = 0;     ///< metres; 0 for a plain grade break (and at the two ends)
  CurveType type = CurveType::Parabola;
  double lengthIn = 0;   ///< Unsymmetric only: horizontal length before the PVI, metres
  double lengthOut = 0;  ///< Unsymmetric only: horizontal length after the PVI, metres
};

/// True when the PVI has a vertical curve (a radius, or an unsymmetric curve's lengths).
bool HasCurve(const Pvi& pvi);

/// Why a profile is refused; `first` and `second` are the 1-based numbers of the PVIs it
/// names (0 where it names fewer).
struct ProfileRefusal {
  std::string message;  ///< GBK; empty when the profile is accepted
  int first = 0;
  int second = 0;
};

/// The design at one chainage.
struct ProfilePoint {
  double grade = 0;             ///< slope there (the curve's own inside a curve)
  double tangentElevation = 0;  ///< grade line on the side of the nearer tangent point
  double verticalOffset = 0;    ///< signed: elevation − tangent elevation
  double elevation = 0;         ///< design elevation, metres
};

/// One row of the 竖曲线要素表.
struct ProfileElement {
  int number = 0;  ///< 1-based
  Pvi pvi;
  bool hasGradeIn = false;   ///< false at the first PVI
  bool hasGradeOut = false;  ///< false at the last PVI
  double gradeIn = 0, gradeOut = 0;
  bool curved = false;        ///< a vertical curve with ω ≠ 0 (the columns below are set)
  double omega = 0;           ///< gradeOut − gradeIn
  double length = 0;          ///< L, horizontal
  double tangent = 0;         ///< T: R·|ω|/2, R·tan(|Δθ|/2) for a circle, lengthIn for U
  double tangentOut = 0;      ///< the second tangent length (lengthOut for U; else = tangent)
  double external = 0;        ///< E, vertical, >= 0
  double start = 0, end = 0;  ///< chainages of the curve's tangent points
};

/// Most PVIs a profile may hold (a road of 10,000 km with one every 100 m).
inline constexpr std::size_t MAX_PVIS = 100000;

/// Overlaps and overruns up to this (metres) are accepted.
inline constexpr double PROFILE_TOLERANCE = 0.001;

class Profile {
 public:
  Profile() = default;

  /// Checks `pvis` and computes their curves. On refusal (the message names the PVIs) the
  /// profile is left empty.
  ProfileRefusal assign(std::vector<Pvi> pvis);

  bool empty() const { return pvis_.empty(); }
  std::size_t size() const { return pvis_.size(); }
  const std::vector<Pvi>& pvis() const { return pvis_; }
  double startChainage() const { return pvis_.front().chainage; }
  double endChainage() const { return pvis_.back().chainage; }
  const std::vector<ProfileElement>& elements() const { return elements_; }

  /// The design at `chainage`; false outside the profile (never extrapolated), for NaN and
  /// for an empty profile. `hint` (optional) keeps the last grade line's index between calls:
  /// a run of rising chainages then costs no search.
  bool at(double chainage, ProfilePoint& point, std::size_t* hint = nullptr) const;

  /// The design elevation only.
  bool elevationAt(double chainage, double& elevation, std::size_t* hint = nullptr) const;

 private:
  /// Curve of the PVI `k` at `chainage` (within its start and end); the grade only when
  /// `withGrade` (the elevation is the same either way).
  ProfilePoint onCurve(std::size_t k, double chainage, bool withGrade) const;
  ProfilePoint onGrade(std::size_t segment, double chainage) const;
  /// The grade line j with c_j <= chainage <= c_(j+1); size() when outside the profile.
  std::size_t segmentOf(double chainage, std::size_t* hint) const;
  /// The design at `chainage` on grade line `j`.
  ProfilePoint design(std::size_t j, double chainage, bool withGrade) const;

  std::vector<Pvi> pvis_;
  std::vector<ProfileElement> elements_;
  /// The circle's centre per PVI (used for Circle only).
  std::vector<double> centreX_, centreZ_;
};

/// The 竖曲线要素表 as GBK text with CR LF: a title line and one row per PVI.
std::string ProfileTableText(const Profile& profile);

/// "凸" for ω < 0, "凹" for ω > 0, empty otherwise (GBK).
const char* ConvexityText(const ProfileElement& element);

}  // namespace kelvane
