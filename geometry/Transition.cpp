// clothoid local coordinates by the power series of the Fresnel integrals.

#include "geometry/Transition.hpp"

namespace kelvane {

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

PlanePoint TransitionLocalPoint(double l, double R, double Ls) {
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

}  // namespace kelvane
