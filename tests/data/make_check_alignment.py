#!/usr/bin/env python3
"""Prints the control records of a designed alignment, its points rounded to the millimetre.

Run with python3-mpmath installed: python3 make_check_alignment.py
The rows are pasted into the alignment check tests; the tests never run this script.

The alignment: straight 200 m; right curve of radius 300 with transitions of 80 m and an arc
of 150 m; straight 150 m; left curve of radius 250 with transitions of 60 m and an arc of
100 m; straight 120 m. Each element is integrated at 40 digits along its arc length from its
start point and start azimuth (clothoids by the Fresnel integrals).
"""
import mpmath as mp

mp.mp.dps = 40


def clothoid(l, A2):
    k = mp.sqrt(mp.pi * A2)
    return k * mp.fresnelc(l / k), k * mp.fresnels(l / k)


def main():
    X, Y, az, K = mp.mpf('3456789.012'), mp.mpf('501234.567'), mp.mpf('0.5'), mp.mpf(0)
    rows = []

    def record(kind, radius):
        rows.append((K, kind, radius, X, Y))

    def straight(L):
        nonlocal X, Y, K
        X, Y, K = X + L * mp.cos(az), Y + L * mp.sin(az), K + L

    def arc(R, L, s):
        nonlocal X, Y, az, K
        a = mp.mpf(L) / R
        chord = 2 * R * mp.sin(a / 2)
        X, Y = X + chord * mp.cos(az + s * a / 2), Y + chord * mp.sin(az + s * a / 2)
        az, K = az + s * a, K + L

    def spiral(R, L, s, entering):
        # Entering: from the origin (radius infinite) to radius R; leaving: the reverse.
        nonlocal X, Y, az, K
        A2 = mp.mpf(R) * L
        x, y = clothoid(L, A2)
        tau = mp.mpf(L) / (2 * R)
        if entering:
            dx, dy = x, s * y
            X, Y = X + dx * mp.cos(az) - dy * mp.sin(az), Y + dx * mp.sin(az) + dy * mp.cos(az)
            az = az + s * tau
        else:
            # Walked back from its end, the element is an entering clothoid turning the other
            # way from the end's azimuth reversed.
            az = az + s * tau
            dx, dy = x, -s * y
            X, Y = X + dx * mp.cos(az) - dy * mp.sin(az), Y + dx * mp.sin(az) + dy * mp.cos(az)
        K = K + L

    record('直线', '∞'); straight(200)
    record('缓和曲线', '∞'); spiral(300, 80, 1, True)
    record('圆曲线', '300'); arc(300, 150, 1)
    record('缓和曲线', '300'); spiral(300, 80, 1, False)
    record('直线', '∞'); straight(150)
    record('缓和曲线', '-∞'); spiral(250, 60, -1, True)
    record('圆曲线', '-250'); arc(250, 100, -1)
    record('缓和曲线', '-250'); spiral(250, 60, -1, False)
    record('直线', '∞'); straight(120)
    record('终点', '∞')
    def mm(v):
        n = int(mp.nint(v * 1000))
        return '%d.%03d' % (n // 1000, n % 1000)

    for k, kind, radius, x, y in rows:
        print('      {"%d", "%s", "%s", "%s", "%s"},' % (int(k), kind, radius, mm(x), mm(y)))

if __name__ == '__main__':
    main()
