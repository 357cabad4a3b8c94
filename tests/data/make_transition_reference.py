#!/usr/bin/env python3
"""Writes transition_reference.inc: clothoid points and transition stakes at 40 digits.

Run from this folder with python3-mpmath installed:  python3 make_transition_reference.py
The tests only read the generated file; they never run this script.

Local points: x = integral of cos(s^2 / (2 A2)), y = integral of sin(s^2 / (2 A2)) over
[0, l], from mpmath's Fresnel integrals (x = k C(l / k), y = k S(l / k), k = sqrt(pi A2)).
Each point is marked 'S' where the seven-term series truncates by less than 1e-10 m (the
series must be kept there) or 'F' where it truncates by more than 1e-8 m (the exact integrals
must be used); points between the two are left out.

Stakes: a transition element is laid on a clothoid placed in the plane (origin, azimuth of its
tangent there, turning right or left); its end points, the stake points at several chainages
(centre line and offset) and the forward azimuths are computed at 40 digits from the same
clothoid. Inputs are written as the doubles the test passes, the results to 25 digits.
"""
import math
import mpmath as mp

mp.mp.dps = 40
HALF_PI = 1.5707963267948966  # the deflection of the stakes, as the program's default
INFINITE_RADIUS = 4294967295.0


def exact_point(l, A2):
    l, A2 = mp.mpf(l), mp.mpf(A2)
    k = mp.sqrt(mp.pi * A2)
    return k * mp.fresnelc(l / k), k * mp.fresnels(l / k)


def series7(l, A2):
    l, A2 = mp.mpf(l), mp.mpf(A2)
    T = 2 * A2
    x = sum((-1) ** n * l ** (4 * n + 1) / (mp.factorial(2 * n) * T ** (2 * n) * (4 * n + 1))
            for n in range(7))
    y = sum((-1) ** n * l ** (4 * n + 3) / (mp.factorial(2 * n + 1) * T ** (2 * n + 1) * (4 * n + 3))
            for n in range(7))
    return x, y


def num(v, digits=25):
    return mp.nstr(mp.mpf(v), digits, strip_zeros=False)


def dbl(v):
    return repr(float(v))


def local_rows():
    rows = []
    for A2 in (50000.0, 11200.0, 3800.0, 21636000.0, 399800000.0, 0.25):
        for tau in (0.05, 0.5, 1.0, 1.5, 2.0, 3.0, 3.999, 4.001, 4.6, 5.6, 2 * math.pi, 10.0, 30.0,
                    300.0, 1e4, 1e6):
            l = math.sqrt(2.0 * A2 * tau)
            ex, ey = exact_point(l, A2)
            sx, sy = series7(l, A2)
            err = max(abs(sx - ex), abs(sy - ey))
            if err < mp.mpf('1e-10'):
                kind = 'S'
            elif err > mp.mpf('1e-8'):
                kind = 'F'
            else:
                continue
            rows.append('    {%s, %s, %s, %s, \'%s\'},' % (dbl(l), dbl(A2), num(ex), num(ey), kind))
    return rows


def element(R1, R2, L, K1, sign_from_origin, origin, alpha0):
    """One transition element on the clothoid with the given origin; R = None is infinite."""
    inf1, inf2 = R1 is None, R2 is None
    r1 = INFINITE_RADIUS if inf1 else float(R1)
    r2 = INFINITE_RADIUS if inf2 else float(R2)
    entering = r1 > r2
    RG, RH = (r1, r2) if entering else (r2, r1)
    Lm = mp.mpf(L)
    if RG == INFINITE_RADIUS:
        lG, A2 = mp.mpf(0), mp.mpf(RH) * Lm
    else:
        lG = Lm * mp.mpf(RH) / (mp.mpf(RG) - mp.mpf(RH))
        A2 = mp.mpf(RG) * lG
    h = sign_from_origin
    turn = h if entering else -h
    X0, Y0 = mp.mpf(origin[0]), mp.mpf(origin[1])
    a0 = mp.mpf(alpha0)

    def at(K, d):
        K = mp.mpf(K)
        s = lG + (K - K1) if entering else lG + (K1 + Lm - K)
        x, y = exact_point(s, A2) if s != 0 else (mp.mpf(0), mp.mpf(0))
        X = X0 + x * mp.cos(a0) - h * y * mp.sin(a0)
        Y = Y0 + x * mp.sin(a0) + h * y * mp.cos(a0)
        az = a0 + h * s * s / (2 * A2) + (0 if entering else mp.pi)
        th = mp.mpf(HALF_PI)
        return X + d * mp.cos(az + th), Y + d * mp.sin(az + th), az

    K2 = K1 + L
    P1, P2 = at(K1, 0), at(K2, 0)
    X1, Y1, X2, Y2 = (float(v) for v in (P1[0], P1[1], P2[0], P2[1]))
    rows = []
    for f, d in ((0.0, 0.0), (0.3, 0.0), (0.5, 0.0), (0.5, -3.5), (0.85, 4.5), (1.0, 0.0)):
        K = K1 + f * L
        x, y, az = at(K, d)
        rows.append('    {%d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s},' % (
            turn, dbl(K1), dbl(X1), dbl(Y1), dbl(r1), dbl(K2), dbl(X2), dbl(Y2), dbl(r2), dbl(K),
            dbl(d), num(x), num(y), num(az)))
    return rows


def element_rows():
    rows = []
    origin = (3456789.012, 501234.567)
    K1 = 1000.0
    n = 0
    complete = ((500, 100), (30, 180), (25, 230), (20, 224), (10, 125.66))
    eggs = ((40, 35, 40), (35, 40, 40), (600, 601, 60), (601, 600, 60), (20, 19, 10),
            (19, 20, 10), (2000, 1999, 100), (800, 500, 100), (100, 90, 30))
    cases = []
    for R, L in complete:
        cases += [(None, R, L), (R, None, L)]
    cases += list(eggs)
    for R1, R2, L in cases:
        for h in (1, -1):
            alpha0 = 0.3 + 0.7 * n  # any direction; not reduced
            rows.append('    // R1 %s, R2 %s, L %s, turning %s from the origin' % (
                'inf' if R1 is None else R1, 'inf' if R2 is None else R2, L,
                'right' if h > 0 else 'left'))
            rows += element(R1, R2, float(L), K1, h, origin, alpha0)
            n += 1
    return rows


def main():
    out = []
    out.append('// Generated by make_transition_reference.py with mpmath %s at %d digits; do not edit.'
               % (mp.__version__, mp.mp.dps))
    out.append('// Local points: {l, A2, x, y, kind}; kind S: the seven-term series truncates by less')
    out.append('// than 1e-10 m, F: by more than 1e-8 m.')
    out.append('#ifdef KELVANE_LOCAL_POINTS')
    out += local_rows()
    out.append('#endif')
    out.append('// Stakes: {turnSign, K1, X1, Y1, R1, K2, X2, Y2, R2, K, d, x, y, azimuth}, deflection')
    out.append('// pi/2; the azimuth is the forward azimuth on the centre line, not reduced.')
    out.append('#ifdef KELVANE_TRANSITION_STAKES')
    out += element_rows()
    out.append('#endif')
    with open('transition_reference.inc', 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
