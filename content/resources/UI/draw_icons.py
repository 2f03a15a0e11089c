#!/usr/bin/env python3
"""Draws the salon upgrade-panel icons as 96x96 RGBA PNGs next to this script."""
import math
import os
import struct
import zlib

W = 96
HERE = os.path.dirname(os.path.abspath(__file__))


def hexc(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


INK, WHITE, SKIN, SKIN2, CHEEK = map(hexc, ("#3B1F33", "#FFFFFF", "#F1C7A5", "#E3AC88", "#F28DA6"))
PINK, PINK2, ROSE, PLUM, BLUE = map(hexc, ("#E0609A", "#C94A84", "#F2C9D5", "#7A4FBF", "#3FA7D6"))
GOLD, GOLD2, GOLD3, GREEN, GREEN2, MINT = map(hexc, ("#F2B134", "#FFC83D", "#D98E1A", "#4CAF7A", "#2F8A5B", "#A8E6C1"))
BROWN, DARK, AUBURN, CHOC, WINE = map(hexc, ("#7B4A2E", "#3A2A2A", "#C8643B", "#5B3A29", "#9C3D6B"))
RED, ORANGE, SILVER, STEEL, WOOD, SHADE = map(hexc, ("#E04848", "#F28C38", "#DDE3EE", "#9AA6B8", "#C98B4E", "#2B2B40"))


# --- signed-distance shapes: (distance function in pixels, bounding box) ---
def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, a, b):
    def f(x, y):
        px, py = x - cx, y - cy
        k0, k1 = math.hypot(px / a, py / b), math.hypot(px / (a * a), py / (b * b))
        return k0 * (k0 - 1.0) / k1 if k1 > 1e-9 else -min(a, b)
    return f, (cx - a, cy - b, cx + a, cy + b)


def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f, (cx - hw, cy - hh, cx + hw, cy + hh)


def seg(ax, ay, bx, by, r):
    def f(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * ex + py * ey) / ((ex * ex + ey * ey) or 1.0)))
        return math.hypot(px - ex * h, py - ey * h) - r
    return f, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def poly(pts, r=0.0):
    def f(x, y):  # exact distance to any simple polygon, sign from crossing parity
        d, s, j = 1e18, 1.0, len(pts) - 1
        for i, (xi, yi) in enumerate(pts):
            ex, ey, wx, wy = pts[j][0] - xi, pts[j][1] - yi, x - xi, y - yi
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, (wx - ex * h) ** 2 + (wy - ey * h) ** 2)
            c = (y >= yi, y < pts[j][1], ex * wy > ey * wx)
            if all(c) or not any(c):
                s = -s
            j = i
        return s * math.sqrt(d) - r
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return f, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)


def union(*ss):
    fs = [s[0] for s in ss]
    bb = [s[1] for s in ss]
    return (lambda x, y: min(f(x, y) for f in fs)), (min(b[0] for b in bb), min(b[1] for b in bb),
                                                      max(b[2] for b in bb), max(b[3] for b in bb))


def inter(a, b):
    (fa, ba), (fb, bb) = a, b
    return (lambda x, y: max(fa(x, y), fb(x, y))), (max(ba[0], bb[0]), max(ba[1], bb[1]),
                                                     min(ba[2], bb[2]), min(ba[3], bb[3]))


def cut(a, b):
    (fa, ba), (fb, _) = a, b
    return (lambda x, y: max(fa(x, y), -fb(x, y))), ba


def ring(s, t):
    f, (x0, y0, x1, y1) = s
    return (lambda x, y: abs(f(x, y)) - t), (x0 - t, y0 - t, x1 + t, y1 + t)


def path(pts, r):
    return union(*[seg(*pts[i], *pts[i + 1], r) for i in range(len(pts) - 1)])


def arc(cx, cy, rad, a0, a1, r, n=10):
    angs = [math.radians(a0 + (a1 - a0) * t / n) for t in range(n + 1)]
    return path([(cx + rad * math.cos(a), cy + rad * math.sin(a)) for a in angs], r)


def star(cx, cy, rout, rin, n=5, rot=-90.0):
    return poly([(cx + (rout if i % 2 == 0 else rin) * math.cos(math.radians(rot + 180.0 * i / n)),
                  cy + (rout if i % 2 == 0 else rin) * math.sin(math.radians(rot + 180.0 * i / n)))
                 for i in range(2 * n)])


def xf(s, ang=0.0, k=1.0, ox=0.0, oy=0.0, cx=48.0, cy=52.0):
    """Rotate by ang degrees and scale by k about (cx, cy), then shift by (ox, oy)."""
    f, (x0, y0, x1, y1) = s
    c, n = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    px, py = cx + ox, cy + oy

    def g(x, y):
        dx, dy = (x - px) / k, (y - py) / k
        return k * f(cx + c * dx + n * dy, cy - n * dx + c * dy)
    pts = [(px + k * (c * (x - cx) - n * (y - cy)), py + k * (n * (x - cx) + c * (y - cy)))
           for x in (x0, x1) for y in (y0, y1)]
    return g, (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))


def lay(shape, col, ow=2.0, a=1.0, sil=True):
    return (shape, col, ow, a, sil)


def move(layers, **kw):
    return [(xf(l[0], **kw),) + l[1:] for l in layers]


# --- rasteriser: layers in order, each with its own ink edge, plus a thick outer outline and soft shadow ---
def render(layers):
    n = W * W
    pr, pg, pb, pa, sil = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n, [1e9] * n

    def over(k, col, c):
        if c > 0.0:
            pr[k] = col[0] * c + pr[k] * (1 - c)
            pg[k] = col[1] * c + pg[k] * (1 - c)
            pb[k] = col[2] * c + pb[k] * (1 - c)
            pa[k] = c + pa[k] * (1 - c)
    ink = [v / 255 for v in INK]
    for (f, (x0, y0, x1, y1)), col, ow, a, in_sil in layers:
        col = [v / 255 for v in col]
        m = ow + (8 if in_sil else 1.5)
        for j in range(max(0, int(y0 - m)), min(W, int(y1 + m) + 1)):
            for i in range(max(0, int(x0 - m)), min(W, int(x1 + m) + 1)):
                d, k = f(i + 0.5, j + 0.5), j * W + i
                if in_sil and d < sil[k]:
                    sil[k] = d
                if ow:
                    over(k, ink, min(1.0, max(0.0, 0.5 + ow - d)) * a)
                over(k, col, min(1.0, max(0.0, 0.5 - d)) * a)
    raw = bytearray()
    for j in range(W):
        raw.append(0)
        for i in range(W):
            k = j * W + i
            sh = 0.3 * min(1.0, max(0.0, (1.5 - sil[k - 3 * W]) / 3.5)) if j >= 3 else 0.0
            o = min(1.0, max(0.0, 3.5 - sil[k]))
            a = o + sh * (1 - o)
            a2 = pa[k] + a * (1 - pa[k])
            if a2 < 0.5 / 255:
                raw += b"\0\0\0\0"
                continue
            rgb = [(p + ink[c] * a * (1 - pa[k])) / a2 for c, p in enumerate((pr[k], pg[k], pb[k]))]
            raw += bytes(int(round(min(1.0, v) * 255)) for v in rgb) + bytes([int(round(a2 * 255))])
    return raw


def write_png(name, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, W, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(os.path.join(HERE, name), "wb") as fh:
        fh.write(png)


# --- reusable pieces (drawn around a face centred at 48,52 with radius 21) ---
def sparkle(cx, cy, r, col=WHITE):
    return lay(star(cx, cy, r, r * 0.3, 4), col, 1.6)


def shine(cx, cy, rad, a0, a1, w=1.8):
    return lay(arc(cx, cy, rad, a0, a1, w, 6), WHITE, 0, 0.7)


def face(cx=48, cy=52, r=21, lady=False, ears=True, lips=None):
    L = [lay(circle(cx + s * r, cy + 3, 5), SKIN) for s in (-1, 1)] if ears else []
    L.append(lay(circle(cx, cy, r), SKIN))
    for s in (-1, 1):
        ex = cx + s * 8
        L += [lay(ellipse(ex, cy + 3, 2.6, 3.4), INK, 0), lay(circle(ex + 0.9, cy + 1.7, 1.0), WHITE, 0),
              lay(ellipse(cx + s * 13, cy + 10, 4, 2.4), CHEEK, 0, 0.55)]
        if lady:
            L.append(lay(seg(ex + s * 2.2, cy + 0.6, ex + s * 4.4, cy - 1.4, 0.8), INK, 0))
    L.append(lay(arc(cx, cy + 8, 5.5, 25, 155, 1.8 if lips else 1.3), lips or INK, 0))
    return L


def head_f(level, hair=None):
    H = hair or [BROWN, AUBURN, CHOC, WINE][level - 1]
    if level == 1:  # long straight hair with blunt bangs
        return ([lay(union(circle(48, 47, 27), box(48, 70, 27, 16, 6)), H)] + face(lady=True, ears=False)
                + [lay(inter(circle(48, 47, 26), box(48, 30, 30, 10)), H),
                   lay(seg(28, 42, 26, 78, 3.5), H), lay(seg(68, 42, 70, 78, 3.5), H), shine(48, 47, 21, 205, 250)])
    if level == 2:  # wavy bob, side-swept fringe and a clip
        back = union(circle(48, 48, 28), box(48, 60, 28, 10, 3), *[circle(21 + 9 * i, 70, 5.5) for i in range(7)])
        return ([lay(back, H)] + face(lady=True, ears=False)
                + [lay(cut(circle(48, 48, 27), circle(57, 65, 26)), H),
                   lay(arc(40, 44, 14, 215, 260, 1.1), INK, 0, 0.35),
                   lay(seg(62, 31, 69, 37, 2.8), PINK), shine(48, 48, 22, 200, 235)])
    if level == 3:  # bun tied with a ribbon, gold earrings
        bow = [lay(poly([(48, 29), (35, 22), (35, 36)], 1), PINK), lay(poly([(48, 29), (61, 22), (61, 36)], 1), PINK),
               lay(circle(48, 29, 3.5), PINK2)]
        return ([lay(circle(48, 20, 11), H), lay(circle(48, 49, 26.5), H)] + face(lady=True)
                + [lay(circle(27, 64, 2.4), GOLD2, 1.2), lay(circle(69, 64, 2.4), GOLD2, 1.2),
                   lay(cut(circle(48, 49, 26), ellipse(48, 62, 23, 27)), H), shine(48, 20, 7, 200, 260, 1.5),
                   shine(48, 49, 22, 210, 245)] + bow)
    curls = [(48 + 25 * math.cos(math.radians(a)), 50 + 25 * math.sin(math.radians(a))) for a in range(150, 400, 25)]
    crown = [lay(poly([(35, 26), (33, 12), (41, 18), (48, 8), (55, 18), (63, 12), (61, 26)], 0.5), GOLD2),
             lay(box(48, 24, 13.5, 2.5, 1), GOLD, 1.2), lay(circle(48, 18, 2.6), PINK, 1.2),
             lay(circle(33, 12, 2), GOLD2, 1.2), lay(circle(48, 8, 2), GOLD2, 1.2), lay(circle(63, 12, 2), GOLD2, 1.2)]
    return ([lay(circle(48, 50, 27), H)] + [lay(circle(x, y, 8), H) for x, y in ((27, 82), (69, 82), (24, 68), (72, 68))]
            + [lay(circle(x, y, 8.5), H) for x, y in curls] + [shine(x, y, 5, 200, 260, 1.2) for x, y in curls[2:9:3]]
            + face(lady=True, ears=False, lips=RED) + [lay(circle(x, 32, 6.5), H) for x in (36, 60)] + crown
            + [sparkle(13, 32, 7, GOLD2), sparkle(84, 24, 5.5), sparkle(16, 48, 4)])


def head_m(level, hair=None):
    H = hair or [BROWN, DARK, BROWN, DARK][level - 1]
    cap = cut(circle(48, 49, 24), ellipse(48, 60, 21, 22))
    L = face()
    if level == 1:
        return L + [lay(cap, H), shine(48, 49, 19, 210, 250)]
    if level == 2:  # quiff swept to one side
        quiff = xf(ellipse(56, 30, 17, 9), ang=-15, cx=56, cy=30)
        return L + [lay(union(cap, quiff), H), lay(seg(37, 28, 39, 38, 1.1), INK, 0, 0.6),
                    shine(56, 30, 12, 200, 250)]
    if level == 3:  # pompadour with a full beard and moustache
        beard = cut(circle(48, 53, 23.5), ellipse(48, 44, 24, 15))
        return L + [lay(beard, H), lay(ellipse(43, 61, 5.5, 2.6), H, 1.5), lay(ellipse(53, 61, 5.5, 2.6), H, 1.5),
                    lay(ellipse(48, 67, 3.6, 2), INK, 0), lay(union(cap, ellipse(48, 27, 23, 13)), H),
                    lay(arc(50, 30, 9, 190, 320, 1.1), INK, 0, 0.4), shine(48, 27, 18, 205, 245)]
    swoop = union(xf(ellipse(54, 27, 24, 11), ang=-12, cx=54, cy=27), circle(70, 30, 6))
    glasses = [lay(box(39, 54, 8.5, 5.5, 3), SHADE), lay(box(57, 54, 8.5, 5.5, 3), SHADE),
               lay(seg(47, 52, 49, 52, 1), SHADE, 1.2)]
    glints = [lay(seg(x - 4, 56, x - 1, 51, 1.1), WHITE, 0, 0.8) for x in (39, 57)]
    return (L[:-1] + [lay(arc(48, 60, 6, 10, 120, 1.3), INK, 0)] + [lay(union(cap, swoop), H),
            lay(arc(50, 46, 26, 235, 290, 2), BLUE, 0, 0.9)] + glasses + glints
            + [sparkle(82, 30, 7, GOLD2), sparkle(15, 28, 5), sparkle(80, 76, 4.5, GOLD2)])


def bust(shirt, apron=None):
    sh = inter(ellipse(48, 92, 32, 24), box(48, 79, 40, 11))
    L = [lay(box(48, 62, 6, 9, 2), SKIN2), lay(sh, shirt), lay(poly([(41, 68), (55, 68), (48, 76)], 0.5), WHITE, 1.5)]
    if apron:
        L += [lay(inter(sh, poly([(37, 75), (59, 75), (62, 92), (34, 92)], 1)), apron, 1.8),
              lay(seg(38, 75, 41, 68, 1.6), apron, 1.2), lay(seg(58, 75, 55, 68, 1.6), apron, 1.2),
              lay(box(48, 83, 6, 3, 1.2), WHITE, 1.2, 0.6)]
    return L


def scissors():
    L = [lay(ring(ellipse(x, 73, 11, 10), 3.2), PINK) for x in (35, 61)]
    L += [lay(seg(48, 50, 38, 64, 3.2), PINK), lay(seg(48, 50, 58, 64, 3.2), PINK)]
    for s in (-1, 1):  # blades fan out from the pivot
        L += [lay(poly([(48 - 4 * s, 57), (48 + 5 * s, 51), (48 - 12 * s, 26), (48 - 19 * s, 10)], 1.5), SILVER),
              lay(seg(48 - 2 * s, 50, 48 - 15 * s, 16, 1), WHITE, 0, 0.8)]
    return L + [lay(circle(48, 52, 3.2), STEEL, 1.5), shine(35, 73, 10, 200, 250, 1.4)]


def coin(cx, cy, r):
    return [lay(circle(cx, cy + r * 0.09, r), GOLD3), lay(circle(cx, cy, r), GOLD2),
            lay(ring(circle(cx, cy, r * 0.74), r * 0.035), GOLD3, 0, 0.8),
            lay(star(cx, cy, r * 0.45, r * 0.2), GOLD, 1.2), shine(cx, cy, r * 0.85, 200, 250, r * 0.08),
            lay(circle(cx - r * 0.58, cy - r * 0.15, r * 0.06), WHITE, 0, 0.8)]


def note(cx, cy):
    return [lay(box(cx, cy, 28, 16, 4), GREEN), lay(ring(box(cx, cy, 22, 10, 3), 1.1), GREEN2, 0),
            lay(circle(cx, cy, 7), MINT, 1.5), lay(circle(cx, cy, 3), GREEN2, 0)]


def level_stars(n):
    spots = {1: [(48, 13)], 2: [(38, 14), (58, 14)], 3: [(29, 16), (48, 12), (67, 16)]}[n]
    return [lay(star(x, y, 7.5, 3.4), GOLD2) for x, y in spots] + [shine(x, y, 3.5, 200, 260, 0.9) for x, y in spots]


def stylist(n, head, shirt, apron):
    L = bust(shirt, apron) + move(head, k=0.72, oy=-8) + level_stars(n)
    return L + ([sparkle(84, 40, 6), sparkle(12, 44, 4.5, GOLD2)] if n == 3 else [])


def dye(level):
    col = [RED, BLUE, GREEN, PLUM, GOLD2][level - 1]
    body = union(box(42, 62, 17, 24, 8), poly([(27, 44), (57, 44), (49, 31), (35, 31)], 2))
    B = [lay(body, col)]
    if level == 5:  # rainbow bands clipped to the bottle
        for i, c in enumerate((RED, ORANGE, GOLD2, GREEN, BLUE, PLUM)):
            B.append(lay(inter(body, box(42, 33 + 9.5 * i, 30, 4.9)), c, 0))
    B += [lay(poly([(37, 31), (47, 31), (43.5, 11), (40.5, 11)], 1.5), GOLD2 if level == 5 else SILVER),
          lay(box(42, 32, 9, 3, 1.5), GOLD if level == 5 else STEEL), lay(seg(30, 48, 30, 76, 2), WHITE, 0, 0.6),
          lay(box(44, 64, 11, 12, 4), WHITE, 1.5)]
    if level >= 4:
        B.append(lay(star(44, 64, 8, 3.6), GOLD2 if level == 4 else PINK, 1.5))
    else:
        B.append(lay(union(circle(44, 67, 5.5), poly([(44, 56), (39.4, 65), (48.6, 65)])), col, 1.5))
    splat = union(circle(74, 27, 8.5), poly([(64, 13), (81, 22), (68, 33)]))  # a drop flung from the nozzle
    drops = [(86, 13, 3), (86, 41, 2.6)] + ([(60, 9, 2.4)] if level >= 3 else [])
    cols = [GOLD2, PINK, BLUE, GREEN] if level == 5 else [col] * 4
    S = [lay(splat, cols[0])] + [lay(circle(x, y, r), c) for (x, y, r), c in zip(drops, cols[1:])]
    S.append(shine(74, 27, 5.5, 110, 170, 1.3))
    if level == 5:
        S += [sparkle(14, 22, 7, GOLD2), sparkle(80, 80, 6), sparkle(20, 86, 4, GOLD2)]
    return move(B, ang=20, cx=42, cy=60, ox=-2) + S


def towel(cx, cy, hw, hh, col, band):
    t = box(cx, cy, hw, hh, hh * 0.5)
    return [lay(t, col), lay(inter(t, box(cx - hw * 0.55, cy, hw * 0.12, hh + 1)), band, 0, 0.9),
            lay(seg(cx - hw + 5, cy - hh + 2.5, cx + hw * 0.3, cy - hh + 2.5, 1.2), WHITE, 0, 0.6),
            lay(seg(cx + hw - 6, cy - hh + 3, cx + hw - 6, cy + hh - 3, 0.9), INK, 0, 0.35)]


def cashier_person():
    till = [lay(seg(66, 55, 66, 62, 2), STEEL), lay(box(66, 50, 10, 7, 2), SHADE), lay(seg(63, 50, 70, 50, 1.2), GREEN, 0),
            lay(poly([(16, 62), (80, 62), (84, 86), (12, 86)], 3), PLUM), lay(box(48, 77, 22, 2.6, 1.2), INK, 0, 0.5)]
    till += [lay(box(x, 68, 3.2, 2.2, 1), ROSE, 1.2) for x in (30, 39, 48, 57)]
    return (move(bust(GREEN) + move(head_f(1, hair=DARK), k=0.72, oy=-8), oy=-12, k=0.9) + till
            + coin(24, 54, 7))


ICONS = {
    "Coin.png": lambda: coin(48, 46, 36),
    "Icon_Scissors.png": lambda: move(scissors(), ang=-20, k=0.95, oy=3),
    "Icon_Stack.png": lambda: towel(48, 72, 32, 9, BLUE, WHITE) + towel(46, 51, 30, 9, PINK, ROSE)
    + towel(50, 30, 28, 9, PLUM, GOLD2),
    "Stack.png": lambda: [lay(poly([(8, 76), (88, 76), (82, 88), (14, 88)], 2), WOOD), shine(48, 140, 62, 255, 285, 1.2)]
    + towel(48, 67, 30, 7.5, BLUE, WHITE) + towel(47, 51, 27, 7.5, PINK, ROSE) + towel(49, 35, 24, 7.5, GREEN, WHITE)
    + [sparkle(82, 22, 6, GOLD2), sparkle(14, 30, 4.5)],
    "Icon_Stylist.png": lambda: bust(PLUM, PINK) + move(head_f(3), k=0.72, oy=-8)
    + move(scissors(), k=0.4, ang=35, ox=22, oy=22),
    "Icon_Cashier.png": lambda: move(note(44, 40), ang=-16, ox=-6, oy=-8) + move(note(44, 44), ang=-6)
    + coin(68, 68, 17),
    "Cashier.png": cashier_person,
}
for lv in range(1, 5):
    ICONS["HaircutF_%d.png" % lv] = (lambda lv=lv: head_f(lv))
    ICONS["HaircutM_%d.png" % lv] = (lambda lv=lv: head_m(lv))
for lv in range(1, 6):
    ICONS["Dye_%d.png" % lv] = (lambda lv=lv: dye(lv))
for lv in range(1, 4):
    ICONS["Stylist1_L%d.png" % lv] = (lambda lv=lv: stylist(lv, head_f(2), ROSE, PINK))
    ICONS["Stylist2_L%d.png" % lv] = (lambda lv=lv: stylist(lv, head_m(1, hair=DARK), SILVER, BLUE))

if __name__ == "__main__":
    for name, build in sorted(ICONS.items()):
        write_png(name, render(build()))
        print("wrote", name)
