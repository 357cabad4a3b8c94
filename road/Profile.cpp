/*
 * Turns a list of PVIs into grades and vertical curves, then answers for the design elevation and
 * grade at a chainage. Profile::assign comes first: it checks the input, computes one element per
 * PVI, rejects overlapping curves and stores the results only when all checks have passed. A query
 * goes from segmentOf, which finds the grade line, to design, which picks the curve at either end
 * or the plain grade. The queries lean on what assign established: at least two PVIs, strictly
 * rising chainages and no curve reaching past a neighbouring PVI by more than the tolerance.
 */
#include "road/Profile.hpp"

#include <algorithm>
#include <cmath>

#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int STATION_DECIMALS = 3;  ///< chainages in messages and the table
constexpr int TABLE_DECIMALS = 3;    ///< elevations and lengths in the table
constexpr int PERCENT_DECIMALS = 4;  ///< grades and ω in the table, in %
constexpr double PERCENT = 100.0;

std::string Named(const std::vector<Pvi>& pvis, std::size_t k) {
  return "第" + FormatInt(static_cast<long long>(k + 1)) + "个变坡点(" +
         FormatStation(pvis[k].chainage, STATION_DECIMALS) + ")";
}

ProfileRefusal Refuse(std::string message, std::size_t first, std::size_t second = SIZE_MAX) {
  ProfileRefusal r;
  r.message = std::move(message);
  r.first = static_cast<int>(first + 1);
  r.second = second == SIZE_MAX ? 0 : static_cast<int>(second + 1);
  return r;
}

bool Finite(const Pvi& p) {
  return std::isfinite(p.chainage) && std::isfinite(p.elevation) && std::isfinite(p.radius) &&
         std::isfinite(p.lengthIn) && std::isfinite(p.lengthOut);
}

// The chainages a PVI's curve covers: its start and end, or the PVI itself without a curve.
double CoverStart(const ProfileElement& e) {
  return e.curved ? e.start : e.pvi.chainage;
}
double CoverEnd(const ProfileElement& e) {
  return e.curved ? e.end : e.pvi.chainage;
}

}  // namespace

// Only the fields of the PVI's own type count: a radius on an unsymmetric PVI, or lengths on a
// circle, do not make a curve.
bool HasCurve(const Pvi& pvi) {
  if (pvi.type == CurveType::Unsymmetric) return pvi.lengthIn != 0 || pvi.lengthOut != 0;
  return pvi.radius != 0;
}

const char* ConvexityText(const ProfileElement& element) {
  if (!element.hasGradeIn || !element.hasGradeOut) return "";
  if (element.omega < 0) return "凸";
  if (element.omega > 0) return "凹";
  return "";
}

ProfileRefusal Profile::assign(std::vector<Pvi> pvis) {
  // Cleared before the first check, so each refusal below leaves an empty profile.
  pvis_.clear();
  elements_.clear();
  centreX_.clear();
  centreZ_.clear();
  const std::size_t n = pvis.size();
  if (n < 2) {
    ProfileRefusal r;
    r.message = "纵断面至少需要两个变坡点!";
    return r;
  }
  if (n > MAX_PVIS) {
    ProfileRefusal r;
    r.message = "变坡点过多!";
    return r;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const Pvi& p = pvis[k];
    // Finiteness comes first because NaN would slip through later comparisons such as radius < 0.
    // The message gives the number alone, since the chainage may be the bad value.
    if (!Finite(p))
      return Refuse("第" + FormatInt(static_cast<long long>(k + 1)) + "个变坡点的数值无效!", k);
    // Strictly rising chainages keep the divisors of the grades below above zero and give
    // segmentOf the order its binary search needs.
    if (k > 0 && !(pvis[k - 1].chainage < p.chainage))
      return Refuse(Named(pvis, k - 1) + "与" + Named(pvis, k) + "的桩号没有递增!", k - 1, k);
    if (p.radius < 0) return Refuse(Named(pvis, k) + "的竖曲线半径为负!", k);
    if (p.type == CurveType::Unsymmetric && !(p.lengthIn > 0 && p.lengthOut > 0))
      return Refuse(Named(pvis, k) + "的不对称竖曲线需要两个大于0的长度!", k);
    if ((k == 0 || k + 1 == n) && HasCurve(p))
      return Refuse(Named(pvis, k) + "是纵断面的" + (k == 0 ? "起点" : "终点") + "，不能设竖曲线!",
                    k);
  }

  std::vector<double> grades(n - 1);
  // grades[j] runs from PVI j to PVI j + 1; 5 m up over 100 m gives 0.05. PVI k therefore has
  // grades[k - 1] before it and grades[k] after it.
  for (std::size_t j = 0; j + 1 < n; ++j)
    grades[j] =
        (pvis[j + 1].elevation - pvis[j].elevation) / (pvis[j + 1].chainage - pvis[j].chainage);

  std::vector<ProfileElement> elements(n);
  std::vector<double> cx(n, 0.0), cz(n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    ProfileElement& e = elements[k];
    const Pvi& p = pvis[k];
    e.number = static_cast<int>(k + 1);
    e.pvi = p;
    e.hasGradeIn = k > 0;
    e.hasGradeOut = k + 1 < n;
    if (e.hasGradeIn) e.gradeIn = grades[k - 1];
    if (e.hasGradeOut) e.gradeOut = grades[k];
    if (!e.hasGradeIn || !e.hasGradeOut) continue;
    e.omega = e.gradeOut - e.gradeIn;
    // With equal grades there is nothing to round off, and a parabola's length R|ω| would be 0, by
    // which onCurve divides.
    if (!HasCurve(p) || e.omega == 0) continue;
    e.curved = true;
    const double c = p.chainage;
    const double w = std::fabs(e.omega);
    switch (p.type) {
      // For R = 10000 and grades 0.02 and -0.01: ω = -0.03, L = 300, T = 150 and E = 150 * 150 /
      // 20000 = 1.125.
      case CurveType::Parabola: {
        e.length = p.radius * w;
        e.tangent = e.length / 2;
        e.tangentOut = e.tangent;
        e.external = e.tangent * e.tangent / (2 * p.radius);
        e.start = c - e.tangent;
        e.end = c + e.tangent;
        break;
      }
      // The tangent is measured along the sloping grade line, so its horizontal parts can differ
      // on the two sides. With R = 300 and grades 0 and 0.75, T = 300 / 3 = 100, the start lies
      // 100 before the PVI, the end 100 * 0.8 = 80 after it, and L = 180.
      case CurveType::Circle: {
        const double in = std::atan(e.gradeIn);
        const double out = std::atan(e.gradeOut);
        const double delta = out - in;
        const double side = delta > 0 ? 1.0 : -1.0;  // centre above a concave curve
        e.tangent = p.radius * std::tan(std::fabs(delta) / 2);
        e.tangentOut = e.tangent;
        e.start = c - e.tangent * std::cos(in);
        e.end = c + e.tangent * std::cos(out);
        e.length = e.end - e.start;
        const double z1 = p.elevation - e.tangent * std::sin(in);
        // The centre lies R away from the start tangent point, at right angles to the incoming
        // grade; side picks above or below.
        cx[k] = e.start - side * p.radius * std::sin(in);
        cz[k] = z1 + side * p.radius * std::cos(in);
        // E is the vertical gap at the PVI's chainage, not the shortest distance to the arc; in
        // the example above it is 300 - sqrt(80000), about 17.157.
        const double dx = c - cx[k];
        const double zc = cz[k] - side * std::sqrt(p.radius * p.radius - dx * dx);
        e.external = std::fabs(p.elevation - zc);
        break;
      }
      case CurveType::Unsymmetric: {
        e.length = p.lengthIn + p.lengthOut;
        e.tangent = p.lengthIn;
        e.tangentOut = p.lengthOut;
        e.external =
            std::fabs(p.lengthIn * p.lengthOut * e.omega / (2 * (p.lengthIn + p.lengthOut)));
        e.start = c - p.lengthIn;
        e.end = c + p.lengthOut;
        break;
      }
    }
  }

  // Curves stay between the two ends and clear of each other (a plain grade break covers its
  // own chainage only).
  const double first = pvis.front().chainage;
  const double last = pvis.back().chainage;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const ProfileElement& e = elements[k];
    if (!e.curved) continue;
    if (e.start < first - PROFILE_TOLERANCE)
      return Refuse(Named(pvis, k) + "的竖曲线超出了纵断面起点" + Named(pvis, 0) + "!", k, 0);
    if (e.end > last + PROFILE_TOLERANCE)
      return Refuse(Named(pvis, k) + "的竖曲线超出了纵断面终点" + Named(pvis, n - 1) + "!", k,
                    n - 1);
  }
  // Both PVIs of a pair are interior, as the ends carry no curve and the loop above covers them.
  // With PVIs at 1000 and 1200 and parabola tangents of 120 and 90, 1120 > 1110.001 is refused.
  for (std::size_t k = 1; k + 2 < n; ++k) {
    const ProfileElement& a = elements[k];
    const ProfileElement& b = elements[k + 1];
    if (!(CoverEnd(a) > CoverStart(b) + PROFILE_TOLERANCE)) continue;
    if (a.curved && b.curved)
      return Refuse(Named(pvis, k) + "与" + Named(pvis, k + 1) + "的竖曲线重叠!", k, k + 1);
    if (a.curved)
      return Refuse(Named(pvis, k) + "的竖曲线越过了" + Named(pvis, k + 1) + "!", k, k + 1);
    // Two plain grade breaks cannot get here because their chainages rise, so the curve is that of
    // b, which is named first.
    return Refuse(Named(pvis, k + 1) + "的竖曲线越过了" + Named(pvis, k) + "!", k + 1, k);
  }

  pvis_ = std::move(pvis);
  elements_ = std::move(elements);
  centreX_ = std::move(cx);
  centreZ_ = std::move(cz);
  return {};
}

ProfilePoint Profile::onGrade(std::size_t segment, double chainage) const {
  ProfilePoint p;
  p.grade = elements_[segment].gradeOut;
  p.tangentElevation = pvis_[segment].elevation + p.grade * (chainage - pvis_[segment].chainage);
  p.elevation = p.tangentElevation;
  return p;
}

ProfilePoint Profile::onCurve(std::size_t k, double chainage, bool withGrade) const {
  const ProfileElement& e = elements_[k];
  const Pvi& pvi = e.pvi;
  const double c = pvi.chainage;
  // The sides split at the curve's middle, not at the PVI. For an unsymmetric curve from 940 to
  // 1040 with its PVI at 1000, chainage 995 is measured against the outgoing grade line extended
  // back.
  const bool inSide = chainage - e.start <= e.end - chainage;
  ProfilePoint p;
  p.tangentElevation = pvi.elevation + (inSide ? e.gradeIn : e.gradeOut) * (chainage - c);
  switch (pvi.type) {
    case CurveType::Parabola: {
      const double x = chainage - e.start;
      if (withGrade) p.grade = e.gradeIn + e.omega / e.length * x;
      // Measuring from the nearer tangent point lets one formula serve both sides: 50 m from it
      // with R = 10000, the offset is 2500 / 20000 = 0.125.
      const double near = inSide ? x : e.end - chainage;
      const double y = near * near / (2 * pvi.radius);
      p.verticalOffset = (e.omega > 0 ? y : -y) + 0.0;  // + 0.0: no -0 at the tangent points
      p.elevation = p.tangentElevation + p.verticalOffset;
      break;
    }
    case CurveType::Circle: {
      const double side = e.omega > 0 ? 1.0 : -1.0;
      const double dx = chainage - centreX_[k];
      const double root = std::sqrt(pvi.radius * pvi.radius - dx * dx);
      p.elevation = centreZ_[k] - side * root;
      if (withGrade) p.grade = side * dx / root;
      p.verticalOffset = p.elevation - p.tangentElevation;
      break;
    }
    case CurveType::Unsymmetric: {
      // h is the signed offset at the PVI. Both halves give elevation + h there and also the same
      // grade, since 2h / lengthIn + 2h / lengthOut equals ω. Lengths 60 and 40 with ω = 0.05 give
      // h = 0.6.
      const double h =
          pvi.lengthIn * pvi.lengthOut * e.omega / (2 * (pvi.lengthIn + pvi.lengthOut));
      double curve;
      if (chainage <= c) {
        const double x = chainage - e.start;
        curve = pvi.elevation + e.gradeIn * (chainage - c) +
                h * (x / pvi.lengthIn) * (x / pvi.lengthIn);
        if (withGrade) p.grade = e.gradeIn + 2 * h * x / (pvi.lengthIn * pvi.lengthIn);
      } else {
        const double x = e.end - chainage;
        curve = pvi.elevation + e.gradeOut * (chainage - c) +
                h * (x / pvi.lengthOut) * (x / pvi.lengthOut);
        if (withGrade) p.grade = e.gradeOut - 2 * h * x / (pvi.lengthOut * pvi.lengthOut);
      }
      p.elevation = curve;
      p.verticalOffset = p.elevation - p.tangentElevation;
      break;
    }
  }
  return p;
}

std::size_t Profile::segmentOf(double chainage, std::size_t* hint) const {
  const std::size_t n = pvis_.size();
  // Written as a negated range test so that NaN also counts as outside; the hint is then left
  // unchanged.
  if (n == 0 || !(chainage >= pvis_.front().chainage && chainage <= pvis_.back().chainage))
    return n;
  // Segments are [c(j), c(j+1)), the last one closed: a PVI belongs to the segment it starts,
  // with or without a hint.
  const auto holds = [&](std::size_t k) {
    return pvis_[k].chainage <= chainage && (chainage < pvis_[k + 1].chainage || k + 2 == n);
  };
  std::size_t j = hint && *hint + 1 < n ? *hint : 0;
  if (!holds(j)) {
    if (j + 2 < n && holds(j + 1)) {
      ++j;
    } else {
      // upper_bound gives the first PVI beyond the chainage, so the one before it opens the
      // segment. At the last chainage that would be the last PVI, which opens none, hence n - 2.
      const auto it = std::upper_bound(pvis_.begin(), pvis_.end(), chainage,
                                       [](double c, const Pvi& p) { return c < p.chainage; });
      j = static_cast<std::size_t>(it - pvis_.begin());
      j = j == 0 ? 0 : j - 1;
      if (j + 1 >= n) j = n - 2;
    }
  }
  if (hint) *hint = j;
  return j;
}

inline ProfilePoint Profile::design(std::size_t j, double chainage, bool withGrade) const {
  const ProfileElement& before = elements_[j];
  const ProfileElement& after = elements_[j + 1];
  // The curve of PVI j is asked first, so where two curves overlap within the tolerance the
  // earlier one decides.
  if (before.curved && chainage <= before.end) return onCurve(j, chainage, withGrade);
  if (after.curved && chainage >= after.start) return onCurve(j + 1, chainage, withGrade);
  return onGrade(j, chainage);
}

bool Profile::at(double chainage, ProfilePoint& point, std::size_t* hint) const {
  const std::size_t j = segmentOf(chainage, hint);
  if (j >= pvis_.size()) return false;
  point = design(j, chainage, true);
  return true;
}

bool Profile::elevationAt(double chainage, double& elevation, std::size_t* hint) const {
  const std::size_t j = segmentOf(chainage, hint);
  if (j >= pvis_.size()) return false;
  elevation = design(j, chainage, false).elevation;
  return true;
}

std::string ProfileTableText(const Profile& profile) {
  std::string text =
      "序号\t变坡点桩号\t高程\t竖曲线半径\t类型\t前坡(%)\t后坡(%)\tω(%)\t凸凹\t曲线长L\t切线长T\t"
      "外距E\t起点桩号\t终点桩号\r\n";
  for (const ProfileElement& e : profile.elements()) {
    const Pvi& p = e.pvi;
    text += FormatInt(e.number);
    text += '\t';
    text += FormatStation(p.chainage, STATION_DECIMALS);
    text += '\t';
    text += FormatFixed(p.elevation, TABLE_DECIMALS);
    text += '\t';
    if (p.type != CurveType::Unsymmetric && p.radius != 0)
      text += FormatFixed(p.radius, TABLE_DECIMALS);
    text += '\t';
    if (HasCurve(p)) text += static_cast<char>(p.type);
    text += '\t';
    if (e.hasGradeIn) text += FormatFixed(e.gradeIn * PERCENT, PERCENT_DECIMALS);
    text += '\t';
    if (e.hasGradeOut) text += FormatFixed(e.gradeOut * PERCENT, PERCENT_DECIMALS);
    text += '\t';
    if (e.hasGradeIn && e.hasGradeOut) text += FormatFixed(e.omega * PERCENT, PERCENT_DECIMALS);
    text += '\t';
    text += ConvexityText(e);
    text += '\t';
    if (e.curved) {
      text += FormatFixed(e.length, TABLE_DECIMALS);
      text += '\t';
      text += FormatFixed(e.tangent, TABLE_DECIMALS);
      if (p.type == CurveType::Unsymmetric) {
        text += '/';
        text += FormatFixed(e.tangentOut, TABLE_DECIMALS);
      }
      text += '\t';
      text += FormatFixed(e.external, TABLE_DECIMALS);
      text += '\t';
      text += FormatStation(e.start, STATION_DECIMALS);
      text += '\t';
      text += FormatStation(e.end, STATION_DECIMALS);
    } else {
      // Four tabs separate the five empty columns from L to the end station, keeping 14 columns in
      // each row.
      text += "\t\t\t\t";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace kelvane
