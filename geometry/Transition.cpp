// clothoid local coordinates: the seven-term Fresnel series, and the Fresnel integrals.

#include "geometry/Transition.hpp"

#include <cmath>
#include <complex>
#include <limits>

namespace kelvane {
namespace {

using Complex = std::complex<double>;

constexpr double EPSILON = std::numeric_limits<double>::epsilon();
constexpr double HALF_SQRT_PI = 0.88622692545275801365;  ///< sqrt(pi) / 2
/// Tangent angle (radians) up to which ClothoidPoint sums the power series; beyond it the
/// continued fraction converges in fewer than 100 steps.
constexpr double SERIES_TANGENT_ANGLE = 4.0;
constexpr int MAX_SERIES_TERMS = 100;     ///< tau <= 4 needs fewer than 50
constexpr int MAX_FRACTION_STEPS = 1000;  ///< far above what any tangent angle beyond 4 needs
constexpr double X_OMITTED_DIVISOR = 87178291200.0 * 29.0;    ///< 14! * 29
constexpr double Y_OMITTED_DIVISOR = 1307674368000.0 * 31.0;  ///< 15! * 31
constexpr double LENTZ_LARGE = 1e150;  ///< the first C of Lentz's method: 1 / "tiny"

// x + iy = l * sum over k of (i tau)^k / (k! (2k + 1)), tau = l^2 / (2 A2): the even k give
// x, the odd k give y, with alternating signs. For tau <= 4 no partial sum exceeds about 12 l,
// so rounding stays below 1e-15 of the result.
PlanePoint PowerSeries(double l, double tau) {
  double power = 1.0;  // tau^k / k!
  double x = 0.0;
  double y = 0.0;
  for (int k = 0; k < MAX_SERIES_TERMS; ++k) {
    if (k > 0) power = power * tau / static_cast<double>(k);
    const double term = power / static_cast<double>(2 * k + 1);
    switch (k % 4) {
      case 0: x += term; break;
      case 1: y += term; break;
      case 2: x -= term; break;
      default: y -= term; break;
    }
    if (k > 2 && term <= 0.5 * EPSILON * std::fmin(x, y)) break;
  }
  return PlanePoint(l * x, l * y);
}

// 1 / z without the library's checks for infinities: every value here is finite and far from
// overflow.
Complex Inverse(Complex z) {
  const double n = z.real() * z.real() + z.imag() * z.imag();
  return Complex(z.real() / n, -z.imag() / n);
}

// Beyond the series the point is the clothoid's limit point minus a tail through erfc:
// with w = l / sqrt(2 A2) and z = w e^(-i pi/4),
//   x + iy = A sqrt(2) * integral of e^(iu^2) over [0, w] = A (sqrt(pi)/2) (1 + i) (1 - erfc z),
// and erfc z = (2z / sqrt(pi)) e^(-z^2) F with the even form of the continued fraction of erfc
// (Abramowitz and Stegun, ch. 7; Numerical Recipes, 2nd ed., sec. 6.9, computes the Fresnel
// integrals the same way):
//   F = 1 / (2z^2 + 1 - 1*2 / (2z^2 + 5 - 3*4 / (2z^2 + 9 - ...))).
// Here z^2 = -i tau and e^(-z^2) = e^(i tau), so the tail is l e^(i tau) F. F is evaluated by
// the modified Lentz method (Thompson and Barnett, J. Comput. Phys. 64, 1986). The point
// moves by l/2 per radian of tau along the tail, so tau carries its rounding error in tauLow.
Complex LimitMinusTail(double l, double tau, double tauLow, double A2) {
  Complex b(1.0, -2.0 * tau);
  Complex c(LENTZ_LARGE, 0.0);
  Complex d = Inverse(b);
  Complex f = d;
  for (int n = 2; n <= MAX_FRACTION_STEPS; ++n) {
    const double a = -static_cast<double>((2 * n - 3) * (2 * n - 2));
    b += 4.0;
    d = Inverse(Complex(a * d.real() + b.real(), a * d.imag() + b.imag()));
    c = b + a * Inverse(c);
    const Complex step(c.real() * d.real() - c.imag() * d.imag(),
                       c.real() * d.imag() + c.imag() * d.real());
    f = Complex(f.real() * step.real() - f.imag() * step.imag(),
                f.real() * step.imag() + f.imag() * step.real());
    if (std::fabs(step.real() - 1.0) + std::fabs(step.imag()) < EPSILON) break;
  }
  const double limit = std::sqrt(A2) * HALF_SQRT_PI;
  // e^(i (tau + tauLow)) to first order in the low part.
  const double cosTau = std::cos(tau);
  const double sinTau = std::sin(tau);
  const Complex turn(cosTau - sinTau * tauLow, sinTau + cosTau * tauLow);
  const Complex tail(l * (turn.real() * f.real() - turn.imag() * f.imag()),
                     l * (turn.real() * f.imag() + turn.imag() * f.real()));
  return Complex(limit - tail.real(), limit - tail.imag());
}

}  // namespace

double Power(double x, int n) {
  double result = 1.0;
  for (int i = 0; i < n; ++i) result = x * result;
  return result;
}

double Factorial(int n) {
  double result = 1.0;
  for (int i = 1; i <= n; ++i) result = result * static_cast<double>(i);
  return result;
}

PlanePoint TransitionSeriesPoint(double l, double R, double Ls) {
  const double A2 = R * Ls;
  const double T = A2 + A2;

  // a_n = l^(4n+1) / ((2n)! * T^(2n) * (4n+1)), n = 1..6.
  const double a1 = Power(l, 5) / ((Factorial(2) * Power(T, 2)) * 5.0);
  const double a2 = Power(l, 9) / ((Factorial(4) * Power(T, 4)) * 9.0);
  const double a3 = Power(l, 13) / ((Factorial(6) * Power(T, 6)) * 13.0);
  const double a4 = Power(l, 17) / ((Factorial(8) * Power(T, 8)) * 17.0);
  const double a5 = Power(l, 21) / ((Factorial(10) * Power(T, 10)) * 21.0);
  const double a6 = Power(l, 25) / ((Factorial(12) * Power(T, 12)) * 25.0);

  // b_n = l^(4n+3) / ((2n+1)! * T^(2n+1) * (4n+3)); the first three with their constants.
  const double b0 = Power(l, 3) / (A2 * 6.0);
  const double b1 = Power(l, 7) / (Power(A2, 3) * 336.0);
  const double b2 = Power(l, 11) / (Power(A2, 5) * 42240.0);
  const double b3 = Power(l, 15) / ((Factorial(7) * Power(T, 7)) * 15.0);
  const double b4 = Power(l, 19) / ((Factorial(9) * Power(T, 9)) * 19.0);
  const double b5 = Power(l, 23) / ((Factorial(11) * Power(T, 11)) * 23.0);
  const double b6 = Power(l, 27) / ((Factorial(13) * Power(T, 13)) * 27.0);

  // Added and subtracted in turn, left to right.
  const double x = l - a1 + a2 - a3 + a4 - a5 + a6;
  const double y = b0 - b1 + b2 - b3 + b4 - b5 + b6;
  return PlanePoint(x, y);
}

double TransitionSeriesError(double l, double A2) {
  const double tau = (l * l) / (A2 + A2);
  const double a = std::fabs(l);
  const double t = std::fabs(tau);
  // The first omitted terms: l tau^14 / (14! * 29) of x and l tau^15 / (15! * 31) of y.
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t14 = (t4 * t4) * (t4 * t2);
  const double x = a * (t14 / X_OMITTED_DIVISOR);
  const double y = a * ((t14 * t) / Y_OMITTED_DIVISOR);
  return x > y ? x : y;
}

PlanePoint ClothoidPoint(double l, double A2) {
  // x and y are odd in l; a negative A2 mirrors y.
  const double a = std::fabs(l);
  const double A2a = std::fabs(A2);
  const double tau = (a * a) / (A2a + A2a);
  if (tau <= SERIES_TANGENT_ANGLE) {
    const PlanePoint p = PowerSeries(a, tau);
    return PlanePoint(l < 0 ? -p.x : p.x, (l < 0) != (A2 < 0) ? -p.y : p.y);
  }
  // tau + tauLow = a^2 / (2 A2) to twice the precision: the square split exactly by fma,
  // then the remainder of the division.
  const double square = a * a;
  const double squareLow = std::fma(a, a, -square);
  const double T = A2a + A2a;
  const double tauLow = (std::fma(-tau, T, square) + squareLow) / T;
  const Complex p = LimitMinusTail(a, tau, tauLow, A2a);
  return PlanePoint(l < 0 ? -p.real() : p.real(), (l < 0) != (A2 < 0) ? -p.imag() : p.imag());
}

PlanePoint TransitionLocalPoint(double l, double R, double Ls) {
  const double A2 = R * Ls;
  // A tangent angle that is not a finite number (A2 = 0, l not finite) keeps the series and
  // its non-numbers; so does every point where the series is exact to a nanometre.
  const double tau = (l * l) / (A2 + A2);
  if (!std::isfinite(tau) || !(TransitionSeriesError(l, A2) >= TRANSITION_SERIES_ERROR))
    return TransitionSeriesPoint(l, R, Ls);
  return ClothoidPoint(l, A2);
}

}  // namespace kelvane
