#!/usr/bin/env python3
"""Two screenshots of the game's first frame, compared at known points: a grid every 16
logical pixels over the whole window. Text is drawn by each system's own rasteriser, so a
few points on letters may differ; the art, the colours and the layout must not.

usage: confronta.py LINUX.png WINDOWS.png  (exit 0 when they agree)"""
import subprocess
import sys

PASSO = 16
TOLLERANZA = 40  # per channel, out of 255
QUOTA = 0.95  # of the points that must agree


def leggi(percorso):
    ppm = subprocess.run(["convert", percorso, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    campi = ppm.split(maxsplit=4)
    assert campi[0] == b"P6", percorso
    larghezza, altezza = int(campi[1]), int(campi[2])
    return larghezza, altezza, campi[4]


def main():
    (lw, lh, lp), (ww, wh, wp) = leggi(sys.argv[1]), leggi(sys.argv[2])
    print(f"Linux {lw}x{lh}, Windows {ww}x{wh}")
    if (lw, lh) != (ww, wh):
        print("the windows differ in size")
        return 1
    punti = uguali = 0
    diversi = []
    for y in range(PASSO // 2, lh, PASSO):
        for x in range(PASSO // 2, lw, PASSO):
            i = (y * lw + x) * 3
            a, b = lp[i:i + 3], wp[i:i + 3]
            punti += 1
            if all(abs(a[c] - b[c]) <= TOLLERANZA for c in range(3)):
                uguali += 1
            else:
                diversi.append((x, y, a.hex(), b.hex()))
    print(f"{uguali} of {punti} points agree ({100.0 * uguali / punti:.1f} %)")
    for x, y, a, b in diversi[:15]:
        print(f"  ({x},{y}): Linux #{a}, Windows #{b}")
    return 0 if uguali >= QUOTA * punti else 1


if __name__ == "__main__":
    sys.exit(main())
