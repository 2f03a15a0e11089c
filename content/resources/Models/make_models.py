#!/usr/bin/env python3
"""Writes the salon's low-poly models as OBJ files next to this script.

Every file: triangles only, a vertex colour on each `v x y z r g b` (0..1), one flat normal per
face (`vn`), metres, +y up, facing +z, the model's lowest point on y = 0. Parts that turn about a
joint (arms, legs, heads, hair) are authored around the joint and lifted to stand on y = 0; the
file's first line says by how much, and the templates give such a part `m_Center` [0, -lift, 0]
so that the joint sits on the part's object.
The output is byte-for-byte the same on every run: no randomness, fixed number formatting.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Per-model triangle budgets: a character's parts together, and one furniture piece.
CHARACTER_BUDGET = 1500
FURNITURE_BUDGET = 3000


def hexc(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def shade(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


# --- the salon palette: soft pinks, lilac, mint, warm wood, brushed steel ---
INK, WHITE, CREAM = hexc("#3B1F33"), hexc("#FFFFFF"), hexc("#F7EFE6")
PINK, ROSE, BLUSH, BERRY = hexc("#E0609A"), hexc("#F2A7C3"), hexc("#F8D3E0"), hexc("#B83B5E")
LILAC, PLUM, LAVENDER = hexc("#B9A3E8"), hexc("#7A4FBF"), hexc("#E6DAF5")
MINT, TEAL, GREEN, LEAF = hexc("#A8E6C1"), hexc("#2E9C8A"), hexc("#4CAF7A"), hexc("#3E8E5A")
GOLD, ORANGE, CORAL, SKY = hexc("#F2B134"), hexc("#E39B3B"), hexc("#F28C7A"), hexc("#3FA7D6")
STEEL, SILVER, CHROME, DARK = hexc("#9AA6B8"), hexc("#D8DCE3"), hexc("#EEF2F7"), hexc("#3A3A48")
WOOD, WOOD2, TERRACOTTA, GLASS = hexc("#C98B4E"), hexc("#A86F3A"), hexc("#C8643B"), hexc("#CFE8F5")
DENIM, NAVY, BLACK = hexc("#4A78C2"), hexc("#2C3E66"), hexc("#2A2A33")
LIPS, CHEEK, EYE, BROW = hexc("#D0506A"), hexc("#F28DA6"), hexc("#2B1B22"), hexc("#5A3A2A")


# --- vector helpers ---
def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def rotate(p, rot):
    """Euler degrees, applied z, then x, then y (the engine's order)."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in rot)
    c, s = math.cos(rz), math.sin(rz)
    x, y = x * c - y * s, x * s + y * c
    c, s = math.cos(rx), math.sin(rx)
    y, z = y * c - z * s, y * s + z * c
    c, s = math.cos(ry), math.sin(ry)
    x, z = x * c + z * s, -x * s + z * c
    return (x, y, z)


# --- convex primitives, each a (points, triangles) pair centred on the origin ---
def box_prim(sx, sy, sz):
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    pts = [(x, y, z) for x in (-hx, hx) for y in (-hy, hy) for z in (-hz, hz)]
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return pts, [t for a, b, c, d in quads for t in ((a, b, c), (a, c, d))]


def chamfer_prim(sx, sy, sz, k):
    """A box with its vertical edges cut at 45 degrees: softer corners for furniture."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    ring = [(hx - k, hz), (hx, hz - k), (hx, -hz + k), (hx - k, -hz), (-hx + k, -hz), (-hx, -hz + k),
            (-hx, hz - k), (-hx + k, hz)]
    return prism_prim(ring, -hy, hy)


def prism_prim(ring, y0, y1):
    """A convex polygon in x-z, extruded from y0 to y1."""
    n = len(ring)
    pts = [(x, y0, z) for x, z in ring] + [(x, y1, z) for x, z in ring]
    tris = []
    for i in range(n):
        j = (i + 1) % n
        tris += [(i, j, n + j), (i, n + j, n + i)]
    for i in range(1, n - 1):
        tris += [(0, i, i + 1), (n, n + i, n + i + 1)]
    return pts, tris


def frustum_prim(r0, r1, h, seg, sz=1.0):
    """A cylinder or cone from y = -h/2 (radius r0) to +h/2 (radius r1); sz squashes it in z."""
    pts, tris = [], []
    for k in range(seg):
        a = 2 * math.pi * (k + 0.5) / seg
        pts.append((r0 * math.sin(a), -h / 2, r0 * math.cos(a) * sz))
    for k in range(seg):
        a = 2 * math.pi * (k + 0.5) / seg
        pts.append((r1 * math.sin(a), h / 2, r1 * math.cos(a) * sz))
    bot, top = len(pts), len(pts) + 1
    pts += [(0, -h / 2, 0), (0, h / 2, 0)]
    for k in range(seg):
        j = (k + 1) % seg
        tris += [(k, j, seg + j), (k, seg + j, seg + k), (bot, j, k), (top, seg + k, seg + j)]
    return pts, tris


def ellipsoid_prim(rx, ry, rz, seg=10, rings=6, cut=-1.0):
    """An ellipsoid; cut in -1..1 slices it flat below that height (as a fraction of ry)."""
    pts, tris = [(0, ry, 0)], []
    lats = []
    for i in range(1, rings):
        phi = math.pi * i / rings
        yy = math.cos(phi)
        if yy < cut:
            break
        lats.append(yy)
    if cut > -1.0 and (not lats or lats[-1] > cut + 1e-6):
        lats.append(cut)
    for yy in lats:
        r = math.sqrt(max(0.0, 1 - yy * yy))
        for k in range(seg):
            a = 2 * math.pi * k / seg
            pts.append((rx * r * math.sin(a), ry * yy, rz * r * math.cos(a)))
    for k in range(seg):
        tris.append((0, 1 + k, 1 + (k + 1) % seg))
    for i in range(len(lats) - 1):
        a0, b0 = 1 + i * seg, 1 + (i + 1) * seg
        for k in range(seg):
            j = (k + 1) % seg
            tris += [(a0 + k, b0 + k, b0 + j), (a0 + k, b0 + j, a0 + j)]
    last = 1 + (len(lats) - 1) * seg
    pole = len(pts)
    pts.append((0, -ry, 0) if cut <= -1.0 else (0, ry * cut, 0))
    for k in range(seg):
        tris.append((pole, last + (k + 1) % seg, last + k))
    return pts, tris


class Model:
    """A list of coloured triangles; written with shared vertices and one normal per face."""

    def __init__(self, name, kind):
        self.name, self.kind, self.tris = name, kind, []
        self.lift = 0.0

    def part(self, prim, color, pos=(0, 0, 0), rot=(0, 0, 0)):
        pts, tris = prim
        world = [add(rotate(p, rot), pos) for p in pts]
        inner = tuple(sum(p[i] for p in world) / len(world) for i in range(3))
        for a, b, c in tris:
            pa, pb, pc = world[a], world[b], world[c]
            n = cross(sub(pb, pa), sub(pc, pa))
            if dot(n, n) < 1e-14:
                continue
            mid = tuple((pa[i] + pb[i] + pc[i]) / 3 for i in range(3))
            # Every primitive is convex: a face looks away from its inside.
            if dot(n, sub(mid, inner)) < 0:
                pb, pc = pc, pb
            self.tris.append(((pa, pb, pc), color))
        return self

    def box(self, size, color, pos=(0, 0, 0), rot=(0, 0, 0)):
        return self.part(box_prim(*size), color, pos, rot)

    def cyl(self, r0, r1, h, color, pos=(0, 0, 0), rot=(0, 0, 0), seg=10, sz=1.0):
        return self.part(frustum_prim(r0, r1, h, seg, sz), color, pos, rot)

    def ball(self, radii, color, pos=(0, 0, 0), rot=(0, 0, 0), seg=10, rings=6, cut=-1.0):
        return self.part(ellipsoid_prim(*radii, seg=seg, rings=rings, cut=cut), color, pos, rot)

    def write(self):
        verts, vindex, norms, nindex, faces = [], {}, [], {}, []
        # Onto y = 0: a part from its joint, furniture from whatever dips below the floor.
        self.lift = round(-min(p[1] for tri, _ in self.tris for p in tri), 3) + 0.0
        lift = (0, self.lift, 0)
        for (pa, pb, pc), color in self.tris:
            pa, pb, pc = add(pa, lift), add(pb, lift), add(pc, lift)
            n = cross(sub(pb, pa), sub(pc, pa))
            ln = math.sqrt(dot(n, n))
            nk = tuple(round(x / ln, 4) + 0.0 for x in n)
            if nk not in nindex:
                nindex[nk] = len(norms) + 1
                norms.append(nk)
            ids = []
            for p in (pa, pb, pc):
                key = tuple(round(x, 4) + 0.0 for x in p) + tuple(round(x, 3) for x in color)
                if key not in vindex:
                    vindex[key] = len(verts) + 1
                    verts.append(key)
                ids.append(vindex[key])
            faces.append((ids, nindex[nk]))
        lines = ["# %s: %d triangles, joint lifted by %.3f, written by make_models.py" % (self.name, len(faces), self.lift)]
        lines += ["v %.4f %.4f %.4f %.3f %.3f %.3f" % v for v in verts]
        lines += ["vn %.4f %.4f %.4f" % n for n in norms]
        lines += ["f %d//%d %d//%d %d//%d" % (i[0], n, i[1], n, i[2], n) for i, n in faces]
        with open(os.path.join(HERE, self.name + ".obj"), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        return len(faces)


MODELS = []

# The hair each character can wear: a model, or (model, count) parts worn together.
MESSY = (("Hair_MessyCap", 1), ("Hair_Tuft", 8))
CHARACTER_HAIR = {
    "Customer_Female": (MESSY, "Hair_Bob", "Hair_Bun", "Hair_Long"),
    "Customer_Male": (MESSY, "Hair_Crop", "Hair_FlatTop", "Hair_Quiff"),
    "Customer_Dye": ("Hair_Curly", "Hair_Long"),
    "Stylist_One": ("Hair_Ponytail",),
    "Stylist_Two": ("Hair_Quiff",),
    "Cashier": ((("Hair_Bun", 1), ("Cap_Cashier", 1)),),
    "Player": ((("Hair_Crop", 1), ("Cap_Player", 1)),),
}


def model(name, kind="furniture"):
    m = Model(name, kind)
    MODELS.append(m)
    return m


# ---------------------------------------------------------------- characters
# One skeleton for everyone: hips at y = 0.82 (x = +-0.11), shoulders at y = 1.3 (x = +-0.25),
# the head's centre at y = 1.55. Bodies stand on y = 0; limbs and heads hang from their pivot.
HIP_Y, SHOULDER_Y, HEAD_Y = 0.82, 1.3, 1.55


def body(name, shirt, lower, female=False, apron=None, badge=None, collar=WHITE, belt=None):
    m = model("Body_" + name, "character")
    m.cyl(0.15, 0.2, 0.46, shirt, (0, 1.1, 0), seg=10, sz=0.72)             # chest
    m.ball((0.21, 0.07, 0.15), shirt, (0, 1.32, 0), seg=10, rings=3)      # shoulders
    m.cyl(0.055, 0.05, 0.12, shade(collar, 1.0), (0, 1.41, 0), seg=6)     # neck / collar
    if female:
        m.cyl(0.27, 0.15, 0.42, lower, (0, 0.74, 0), seg=10, sz=0.8)      # skirt
        m.cyl(0.275, 0.275, 0.03, shade(lower, 0.8), (0, 0.54, 0), seg=10, sz=0.8)  # hem
    else:
        m.cyl(0.17, 0.16, 0.2, lower, (0, 0.84, 0), seg=10, sz=0.72)      # hips
    if belt:
        m.cyl(0.165, 0.165, 0.05, belt, (0, 0.92, 0), seg=10, sz=0.74)
        m.box((0.07, 0.05, 0.02), GOLD, (0, 0.92, 0.125))
    if apron:
        m.box((0.3, 0.5, 0.02), apron, (0, 0.92, 0.15), rot=(-6, 0, 0))
        m.box((0.16, 0.08, 0.02), shade(apron, 0.85), (0, 0.82, 0.17), rot=(-6, 0, 0))  # pocket
        m.box((0.02, 0.2, 0.01), apron, (0.08, 1.24, 0.14), rot=(10, 0, 0))            # straps
        m.box((0.02, 0.2, 0.01), apron, (-0.08, 1.24, 0.14), rot=(10, 0, 0))
    if badge:
        m.box((0.07, 0.04, 0.01), badge, (0.09, 1.2, 0.155))
    m.box((0.11, 0.04, 0.02), collar, (0.045, 1.37, 0.085), rot=(0, 20, -25))           # lapels
    m.box((0.11, 0.04, 0.02), collar, (-0.045, 1.37, 0.085), rot=(0, -20, 25))
    return m


def arm(name, sleeve, skin, short=False):
    m = model("Arm_" + name, "character")
    m.ball((0.065, 0.065, 0.065), sleeve, (0, -0.02, 0), seg=6, rings=3)
    length = 0.18 if short else 0.38
    m.cyl(0.06, 0.052, length, sleeve, (0, -length / 2 - 0.02, 0), seg=6)
    m.cyl(0.046, 0.04, 0.4 - length, skin, (0, -0.02 - length - (0.4 - length) / 2, 0), seg=6)
    m.ball((0.05, 0.06, 0.045), skin, (0, -0.47, 0.01), seg=6, rings=3)                 # hand
    m.box((0.025, 0.05, 0.025), skin, (0.03, -0.45, 0.035), rot=(0, 0, -30))  # thumb
    return m


def leg(name, trousers, shoe, skin=None, sole=WHITE):
    m = model("Leg_" + name, "character")
    if skin:  # bare legs under a skirt
        m.cyl(0.06, 0.05, 0.7, skin, (0, -0.4, 0), seg=6)
    else:
        m.cyl(0.085, 0.07, 0.7, trousers, (0, -0.38, 0), seg=6)
    m.box((0.12, 0.08, 0.22), shoe, (0, -0.76, 0.04))
    m.box((0.125, 0.025, 0.23), sole, (0, -0.81, 0.04))
    return m


def head(name, skin, female=False, brow=BROW):
    """A head with its face on +z: eyes with a glint, brows, nose, cheeks, mouth, ears."""
    m = model("Head_" + name, "character")
    m.ball((0.2, 0.22, 0.2), skin, seg=10, rings=6)
    m.ball((0.13, 0.07, 0.12), skin, (0, -0.13, 0.04), seg=6, rings=3)           # jaw
    for sx in (-1, 1):
        m.ball((0.032, 0.042, 0.02), EYE, (sx * 0.072, 0.015, 0.183), seg=6, rings=3)
        m.box((0.018, 0.018, 0.01), WHITE, (sx * 0.072 + 0.011, 0.03, 0.2))
        m.box((0.07, 0.016, 0.02), brow, (sx * 0.075, 0.085, 0.178), rot=(0, 0, sx * -8))
        m.ball((0.035, 0.022, 0.012), CHEEK, (sx * 0.115, -0.055, 0.158), seg=6, rings=2)
        m.ball((0.03, 0.05, 0.03), shade(skin, 0.95), (sx * 0.2, 0.0, 0.0), seg=5, rings=2)  # ears
        if female:
            m.box((0.022, 0.012, 0.01), EYE, (sx * 0.105, 0.045, 0.18), rot=(0, 0, sx * -25))  # lashes
    m.ball((0.022, 0.03, 0.025), shade(skin, 0.9), (0, -0.025, 0.2), seg=5, rings=2)  # nose
    mouth = LIPS if female else shade(LIPS, 0.8)
    m.box((0.07, 0.018, 0.02), mouth, (0, -0.1, 0.17))
    m.box((0.04, 0.012, 0.02), shade(mouth, 1.2), (0, -0.113, 0.168))
    return m


# Hair is authored near white and tinted by the object's colour, so dyes and styles keep working.
HAIR_HI, HAIR_LO = (1.0, 1.0, 1.0), (0.82, 0.82, 0.82)


def hair_cap(m, rx=0.215, ry=0.235, rz=0.215, cut=0.05, pos=(0, 0, 0), rot=(0, 0, 0)):
    m.ball((rx, ry, rz), HAIR_HI, pos, rot, seg=12, rings=7, cut=cut)


def hair_models():
    # Messy pieces: the cap is centred where the template scales it from; tufts are loose clumps.
    m = model("Hair_MessyCap", "hair")
    m.ball((0.25, 0.11, 0.25), HAIR_HI, seg=10, rings=4, cut=-0.35)
    for k in range(9):
        a = 2 * math.pi * k / 9
        m.cyl(0.05, 0.0, 0.12, HAIR_LO if k % 2 else HAIR_HI,
              (0.2 * math.sin(a), -0.02 + 0.03 * (k % 3), 0.2 * math.cos(a)),
              rot=(35 * math.cos(a), 0, -35 * math.sin(a)), seg=5)
    m = model("Hair_Tuft", "hair")
    m.cyl(0.05, 0.0, 0.16, HAIR_HI, (0, 0, 0), seg=5)
    m.cyl(0.035, 0.0, 0.12, HAIR_LO, (0.03, -0.01, 0.01), rot=(0, 0, -30), seg=4)

    # Groomed styles, with the head's centre as origin.
    m = model("Hair_Bob", "hair")                 # rounded bob to the jaw, with a fringe
    hair_cap(m, 0.225, 0.245, 0.225, cut=0.0)
    m.cyl(0.235, 0.215, 0.2, HAIR_LO, (0, -0.08, -0.03), seg=12, sz=0.95)
    m.box((0.3, 0.07, 0.06), HAIR_HI, (0, 0.13, 0.17), rot=(-25, 0, 0))
    m.box((0.1, 0.26, 0.16), HAIR_HI, (0.18, -0.06, 0.02))
    m.box((0.1, 0.26, 0.16), HAIR_HI, (-0.18, -0.06, 0.02))
    m = model("Hair_Bun", "hair")                 # sleek updo with a top bun and a ribbon
    hair_cap(m, 0.215, 0.235, 0.215, cut=-0.05)
    m.ball((0.1, 0.09, 0.1), HAIR_HI, (0, 0.26, -0.07), seg=10, rings=5)
    m.cyl(0.07, 0.07, 0.04, HAIR_LO, (0, 0.2, -0.06), rot=(-20, 0, 0), seg=10)
    m = model("Hair_Long", "hair")                # long hair down the back past the shoulders
    hair_cap(m, 0.225, 0.245, 0.225, cut=-0.1)
    m.box((0.38, 0.5, 0.1), HAIR_LO, (0, -0.2, -0.15), rot=(8, 0, 0))
    m.box((0.09, 0.42, 0.1), HAIR_HI, (0.19, -0.16, 0.04))
    m.box((0.09, 0.42, 0.1), HAIR_HI, (-0.19, -0.16, 0.04))
    m.box((0.26, 0.06, 0.06), HAIR_HI, (0.04, 0.15, 0.17), rot=(-30, 0, -8))
    m = model("Hair_Crop", "hair")                # short crop, neat sides
    hair_cap(m, 0.212, 0.232, 0.212, cut=0.12)
    m.box((0.1, 0.1, 0.26), HAIR_LO, (0.17, 0.05, -0.02))
    m.box((0.1, 0.1, 0.26), HAIR_LO, (-0.17, 0.05, -0.02))
    m = model("Hair_FlatTop", "hair")             # square flat-top
    hair_cap(m, 0.212, 0.232, 0.212, cut=0.15)
    m.part(chamfer_prim(0.36, 0.14, 0.38, 0.06), HAIR_HI, (0, 0.2, -0.01))
    m = model("Hair_Quiff", "hair")               # swept-up quiff over the forehead
    hair_cap(m, 0.215, 0.235, 0.215, cut=0.1)
    m.ball((0.15, 0.09, 0.12), HAIR_HI, (0, 0.22, 0.1), rot=(-25, 0, 0), seg=10, rings=5)
    m.box((0.1, 0.12, 0.24), HAIR_LO, (0.17, 0.04, -0.02))
    m.box((0.1, 0.12, 0.24), HAIR_LO, (-0.17, 0.04, -0.02))
    m = model("Hair_Curly", "hair")               # a crown of curls, for the dye customers
    hair_cap(m, 0.22, 0.24, 0.22, cut=0.05)
    for k in range(10):
        a = 2 * math.pi * k / 10
        m.ball((0.07, 0.07, 0.07), HAIR_LO if k % 2 else HAIR_HI,
               (0.19 * math.sin(a), 0.08 + 0.04 * (k % 2), 0.19 * math.cos(a) - 0.02), seg=6, rings=3)
    m.ball((0.08, 0.08, 0.08), HAIR_HI, (0, 0.24, 0), seg=6, rings=3)
    m = model("Hair_Ponytail", "hair")            # staff: tied back with a ponytail
    hair_cap(m, 0.22, 0.24, 0.22, cut=-0.05)
    m.ball((0.06, 0.06, 0.06), HAIR_LO, (0, 0.05, -0.22), seg=8, rings=4)
    m.cyl(0.06, 0.02, 0.32, HAIR_HI, (0, -0.1, -0.27), rot=(25, 0, 0), seg=8)


def cap_model(name, color, visor):
    m = model(name, "hair")
    m.ball((0.225, 0.2, 0.225), color, (0, 0.06, 0), seg=12, rings=6, cut=0.1)
    m.cyl(0.15, 0.15, 0.02, visor, (0, 0.09, 0.19), seg=10, sz=0.7)
    m.ball((0.03, 0.02, 0.03), visor, (0, 0.27, 0), seg=6, rings=3)


def characters():
    # Customers: everyday clothes, each look its own palette.
    body("Customer_Female", hexc("#D9607F"), hexc("#F2A7C3"), female=True)
    arm("Customer_Female", hexc("#D9607F"), hexc("#EBC1A0"), short=True)
    leg("Customer_Female", None, BERRY, skin=hexc("#EBC1A0"))
    head("Customer_Female", hexc("#EBC1A0"), female=True)
    body("Customer_Male", DENIM, NAVY, belt=hexc("#5B3A29"))
    arm("Customer_Male", DENIM, hexc("#F1C8A5"))
    leg("Customer_Male", NAVY, hexc("#5B3A29"))
    head("Customer_Male", hexc("#F1C8A5"))
    body("Customer_Dye", hexc("#6BBF8A"), hexc("#F7EFE6"), female=True)
    arm("Customer_Dye", hexc("#6BBF8A"), hexc("#D9A27E"), short=True)
    leg("Customer_Dye", None, TEAL, skin=hexc("#D9A27E"))
    head("Customer_Dye", hexc("#D9A27E"), female=True)
    # Staff: dark tunics with aprons in their colour and a name badge.
    body("Stylist_One", BLACK, BLACK, apron=hexc("#D95F8C"), badge=WHITE, collar=hexc("#D95F8C"))
    arm("Stylist_One", BLACK, hexc("#F0C29B"))
    leg("Stylist_One", BLACK, hexc("#D95F8C"))
    head("Stylist_One", hexc("#F0C29B"), female=True)
    body("Stylist_Two", BLACK, BLACK, apron=ORANGE, badge=WHITE, collar=ORANGE)
    arm("Stylist_Two", BLACK, hexc("#C98F6B"))
    leg("Stylist_Two", BLACK, ORANGE)
    head("Stylist_Two", hexc("#C98F6B"))
    body("Cashier", TEAL, DARK, apron=CREAM, badge=GOLD, collar=WHITE)
    arm("Cashier", TEAL, hexc("#E8B98F"), short=True)
    leg("Cashier", DARK, BLACK)
    head("Cashier", hexc("#E8B98F"), female=True)
    # The player: bright sporty look with a yellow cap, unlike anyone else in the salon.
    body("Player", SKY, NAVY, collar=GOLD, belt=DARK, badge=GOLD)
    arm("Player", SKY, hexc("#F2C9A0"), short=True)
    leg("Player", DENIM, WHITE, sole=GOLD)
    head("Player", hexc("#F2C9A0"))
    cap_model("Cap_Player", GOLD, hexc("#FFC83D"))
    cap_model("Cap_Cashier", TEAL, WHITE)
    hair_models()


# ---------------------------------------------------------------- tools and stack items
def scissors(m, pos=(0, 0, 0), rot=(0, 0, 0), length=0.5, handle=PINK, open_deg=14):
    """Scissors lying in x-z with the blades pointing +z."""
    def local(p):
        return add(rotate(p, rot), pos)
    s = length / 0.5
    for side in (-1, 1):
        a = side * open_deg / 2
        blade = prism_prim([(-0.018 * s, 0), (0.018 * s, 0), (0.006 * s, 0.3 * s), (-0.004 * s, 0.3 * s)],
                           -0.008 * s, 0.008 * s)
        m.part(blade, CHROME, local(rotate((0, 0.004 * side, 0), (0, a, 0))), add(rot, (0, a, 0)))
        for k in range(8):  # a finger ring as eight short bars
            t = 2 * math.pi * k / 8
            cx = side * 0.06 * s + 0.045 * s * math.sin(t)
            cz = -0.08 * s + 0.045 * s * math.cos(t)
            m.part(box_prim(0.035 * s, 0.02 * s, 0.03 * s), handle, local((cx, 0.0, cz)), add(rot, (0, math.degrees(t), 0)))
        m.part(box_prim(0.025 * s, 0.02 * s, 0.07 * s), handle, local((side * 0.03 * s, 0, -0.025 * s)), add(rot, (0, -side * 35, 0)))
    m.part(frustum_prim(0.014 * s, 0.014 * s, 0.03 * s, 8), GOLD, local((0, 0.0, 0.0)))


def tools():
    m = model("Scissors_Stack")       # a pair of scissors on a small pink tray: the carried stack
    m.part(chamfer_prim(0.58, 0.06, 0.42, 0.06), ROSE, (0, 0.03, 0))
    m.part(chamfer_prim(0.5, 0.02, 0.34, 0.05), BLUSH, (0, 0.065, 0))
    scissors(m, (0.0, 0.085, 0.02), (0, 90, 0), length=0.52)
    m = model("Scissors_Blade")       # one half of the held scissors, pivot at the screw
    blade = prism_prim([(-0.013, 0), (0.013, 0), (0.004, 0.22), (-0.003, 0.22)], -0.006, 0.006)
    m.part(blade, CHROME)
    for k in range(8):
        t = 2 * math.pi * k / 8
        m.box((0.025, 0.014, 0.022), PINK, (0.04 + 0.032 * math.sin(t), 0, -0.06 + 0.032 * math.cos(t)), (0, math.degrees(t), 0))
    m.box((0.02, 0.014, 0.05), PINK, (0.02, 0, -0.02), (0, -35, 0))
    m = model("DyeBottle")            # squeeze bottle of dye: the carried stack's second item
    m.cyl(0.17, 0.17, 0.26, PLUM, (0, 0.13, 0), seg=12)
    m.cyl(0.175, 0.175, 0.12, WHITE, (0, 0.14, 0), seg=12)
    m.box((0.12, 0.05, 0.01), LILAC, (0, 0.15, 0.175))
    m.cyl(0.17, 0.09, 0.06, PLUM, (0, 0.29, 0), seg=12)
    m.cyl(0.07, 0.07, 0.05, DARK, (0, 0.345, 0), seg=10)
    m.cyl(0.03, 0.008, 0.06, DARK, (0, 0.4, 0), seg=6)
    m = model("SprayBottle")          # the dye spray held while colouring
    m.cyl(0.06, 0.06, 0.2, PLUM, (0, 0.1, 0), seg=10)
    m.cyl(0.062, 0.062, 0.07, WHITE, (0, 0.1, 0), seg=10)
    m.cyl(0.03, 0.025, 0.05, DARK, (0, 0.225, 0), seg=8)
    m.box((0.04, 0.05, 0.1), DARK, (0, 0.27, 0.02))
    m.box((0.02, 0.06, 0.02), DARK, (0, 0.22, 0.06), rot=(20, 0, 0))
    m = model("Banknotes")            # a banded stack of notes
    m.box((0.7, 0.05, 0.35), hexc("#5DBB63"), (0, 0.025, 0))
    m.box((0.62, 0.052, 0.27), hexc("#7FD085"), (0, 0.026, 0))
    m.box((0.12, 0.056, 0.36), hexc("#F4E8C1"), (0, 0.028, 0))
    m.cyl(0.05, 0.05, 0.058, hexc("#4A9E50"), (0.22, 0.029, 0), seg=8)
    m.cyl(0.05, 0.05, 0.058, hexc("#4A9E50"), (-0.22, 0.029, 0), seg=8)
    for name, icon in (("Sign_Haircut", "scissors"), ("Sign_Dye", "dye")):
        m = model(name)               # the bubble over a chair that says what the customer wants
        m.part(frustum_prim(0.3, 0.3, 0.05, 16), WHITE, (0, 0.32, 0), (90, 0, 0))
        m.part(frustum_prim(0.06, 0.0, 0.14, 6), WHITE, (0, 0.05, 0), (0, 0, 180))
        m.part(frustum_prim(0.32, 0.32, 0.03, 16), ROSE, (0, 0.32, 0.0), (90, 0, 0))
        for side in (-1, 1):
            if icon == "scissors":
                scissors(m, (0, 0.24, side * 0.035), (-90, 0, 0), length=0.4, handle=PINK, open_deg=30)
            else:
                m.cyl(0.09, 0.09, 0.22, PLUM, (0, 0.29, side * 0.04), rot=(0, 0, 0), seg=10, sz=0.3)
                m.cyl(0.092, 0.092, 0.08, WHITE, (0, 0.29, side * 0.04), seg=10, sz=0.32)
                m.cyl(0.04, 0.01, 0.08, DARK, (0, 0.44, side * 0.04), seg=6, sz=0.5)


# ---------------------------------------------------------------- furniture
def chair():
    m = model("Chair")                # hydraulic styling chair, seat facing +z
    for k in range(5):                # star base
        a = 72 * k + 36
        m.box((0.07, 0.05, 0.34), CHROME, rotate((0, 0.04, 0.17), (0, a, 0)), (0, a, 0))
    m.cyl(0.09, 0.09, 0.1, STEEL, (0, 0.06, 0), seg=8)
    m.cyl(0.045, 0.045, 0.34, CHROME, (0, 0.27, 0), seg=6)
    m.cyl(0.15, 0.15, 0.04, STEEL, (0, 0.43, 0), seg=8)
    m.part(chamfer_prim(0.62, 0.13, 0.58, 0.1), BERRY, (0, 0.51, 0.02))
    m.part(chamfer_prim(0.54, 0.04, 0.5, 0.09), shade(BERRY, 1.12), (0, 0.59, 0.03))
    m.part(chamfer_prim(0.6, 0.66, 0.13, 0.05), BERRY, (0, 0.93, -0.28), (-10, 0, 0))
    m.part(chamfer_prim(0.48, 0.52, 0.03, 0.05), shade(BERRY, 1.12), (0, 0.93, -0.21), (-10, 0, 0))
    m.part(chamfer_prim(0.36, 0.14, 0.1, 0.04), BERRY, (0, 1.33, -0.36), (-10, 0, 0))  # headrest
    for sx in (-1, 1):                # armrests
        m.box((0.05, 0.2, 0.05), CHROME, (sx * 0.33, 0.66, 0.12))
        m.part(chamfer_prim(0.1, 0.06, 0.5, 0.03), DARK, (sx * 0.33, 0.78, 0.04))
    m.box((0.04, 0.3, 0.04), CHROME, (0, 0.33, 0.32), (-40, 0, 0))   # footrest
    m.part(chamfer_prim(0.42, 0.03, 0.14, 0.03), DARK, (0, 0.2, 0.44))


def mirror_station():
    m = model("MirrorStation")        # vanity: cabinet, lit mirror, products; the front is +z
    m.part(chamfer_prim(1.2, 0.78, 0.42, 0.04), CREAM, (0, 0.39, 0))
    m.box((1.24, 0.05, 0.46), WOOD, (0, 0.805, 0))
    for sx in (-0.3, 0.3):
        m.box((0.52, 0.3, 0.01), shade(CREAM, 0.93), (sx, 0.55, 0.215))
        m.box((0.12, 0.025, 0.02), GOLD, (sx, 0.62, 0.225))
    m.box((0.06, 0.1, 0.4), WOOD2, (0, 0.05, 0))
    m.box((1.1, 1.25, 0.06), GOLD, (0, 1.5, -0.16))                     # frame
    m.box((0.96, 1.1, 0.02), GLASS, (0, 1.5, -0.125))                   # glass
    m.box((0.14, 0.9, 0.005), WHITE, (-0.15, 1.5, -0.113), (0, 0, 28))   # glint
    m.box((0.06, 0.7, 0.005), WHITE, (0.05, 1.45, -0.113), (0, 0, 28))
    for k in range(3):                # vanity bulbs
        m.box((0.07, 0.07, 0.07), hexc("#FFF6D8"), (-0.35 + 0.35 * k, 2.16, -0.12), (0, 0, 45))
    m.box((1.0, 0.05, 0.06), GOLD, (0, 2.16, -0.16))
    for k, (x, c, h) in enumerate(((-0.45, PINK, 0.18), (-0.36, LILAC, 0.24), (0.4, SKY, 0.2))):
        m.cyl(0.035, 0.035, h, c, (x, 0.83 + h / 2, 0.05), seg=5)
        m.box((0.025, 0.04, 0.025), WHITE, (x, 0.85 + h, 0.05))
    m.cyl(0.05, 0.05, 0.08, DARK, (0.2, 0.87, 0.06), rot=(0, 0, 90), seg=8)   # hair dryer
    m.cyl(0.03, 0.035, 0.12, DARK, (0.2, 0.95, 0.02), rot=(0, 0, 0), seg=8)
    m.box((0.2, 0.02, 0.05), hexc("#F7E0A0"), (-0.05, 0.84, 0.1))            # comb


def tool_counter(name, top_items):
    m = model(name)                   # tool counter 1.6 x 1 x 1, the front (+z) toward the player
    m.part(chamfer_prim(1.6, 0.94, 1.0, 0.06), ROSE if name == "ToolCounter_Scissors" else LILAC, (0, 0.47, 0))
    m.box((1.7, 0.08, 1.1), WHITE, (0, 0.98, 0))
    m.box((1.5, 0.06, 0.92), shade(ROSE if name == "ToolCounter_Scissors" else LILAC, 0.8), (0, 0.03, 0.02))
    for sx in (-0.4, 0.4):            # door panels with handles
        m.box((0.68, 0.66, 0.01), shade(WHITE, 0.96), (sx, 0.48, 0.505))
        m.box((0.04, 0.14, 0.02), GOLD, (sx * 0.2, 0.52, 0.515))
    top_items(m)
    return m


def scissors_station():
    def items(m):
        m.part(chamfer_prim(1.3, 0.5, 0.1, 0.03), WHITE, (0, 1.27, -0.42))     # pegboard
        m.box((1.34, 0.04, 0.12), PINK, (0, 1.54, -0.42))
        for k in range(4):            # scissors hung on the board
            scissors(m, (-0.48 + 0.32 * k, 1.3, -0.36), (-90, 0, 180), length=0.3, handle=(PINK, SKY, GOLD, MINT)[k])
        for x, c in ((-0.5, PINK), (0.15, SKY)):  # cups of combs and scissors
            m.cyl(0.09, 0.08, 0.18, c, (x, 1.11, 0.1), seg=10)
            m.box((0.02, 0.2, 0.05), hexc("#F7E0A0"), (x - 0.02, 1.25, 0.1), (0, 0, 8))
            m.box((0.02, 0.22, 0.05), CHROME, (x + 0.03, 1.25, 0.1), (0, 0, -10))
        scissors(m, (0.55, 1.03, 0.15), (0, 30, 0), length=0.4)
        m.box((0.3, 0.02, 0.08), hexc("#F7E0A0"), (-0.1, 1.03, 0.3), (0, -15, 0))
    tool_counter("ToolCounter_Scissors", items)


def dye_shelf():
    def items(m):
        m.box((1.5, 0.9, 0.06), WHITE, (0, 1.47, -0.45))                       # back board
        for y in (1.3, 1.7):
            m.box((1.5, 0.04, 0.3), WOOD, (0, y, -0.3))
        colours = (hexc("#E05A7A"), hexc("#7A5AE0"), SKY, GOLD, GREEN, hexc("#C0392B"))
        for row, y in enumerate((1.32, 1.72)):
            for k in range(6):
                c = colours[(k + row * 3) % 6]
                x = -0.6 + 0.24 * k
                m.cyl(0.06, 0.06, 0.16, c, (x, y + 0.1, -0.3), seg=8)
                m.cyl(0.062, 0.062, 0.05, WHITE, (x, y + 0.09, -0.3), seg=8)
                m.cyl(0.025, 0.008, 0.05, DARK, (x, y + 0.205, -0.3), seg=6)
        m.cyl(0.16, 0.1, 0.1, WHITE, (-0.35, 1.07, 0.15), seg=12)             # mixing bowl
        m.cyl(0.14, 0.14, 0.02, hexc("#9C3D6B"), (-0.35, 1.115, 0.15), seg=12)
        m.box((0.05, 0.02, 0.28), DARK, (-0.2, 1.13, 0.2), (0, 30, 10))        # tint brush
        for k, c in enumerate(colours[:3]):
            m.cyl(0.05, 0.05, 0.14, c, (0.25 + 0.14 * k, 1.09, 0.2), seg=8)
            m.cyl(0.02, 0.006, 0.05, DARK, (0.25 + 0.14 * k, 1.185, 0.2), seg=6)
    tool_counter("ToolCounter_Dye", items)


def reception_desk():
    m = model("ReceptionDesk")        # the pay counter, 3.2 x 1 x 0.6; customers on +z, till at -x
    m.part(chamfer_prim(3.2, 0.96, 0.6, 0.08), PLUM, (0, 0.48, 0))
    m.box((3.0, 0.62, 0.01), shade(PLUM, 1.25), (0, 0.5, 0.305))
    m.box((3.0, 0.06, 0.02), GOLD, (0, 0.86, 0.31))
    m.box((3.0, 0.06, 0.02), GOLD, (0, 0.14, 0.31))
    m.part(chamfer_prim(3.4, 0.06, 0.8, 0.1), LAVENDER, (0, 1.03, 0))
    # The till, on the cashier's side (-z), its screen facing the cashier.
    m.part(chamfer_prim(0.5, 0.14, 0.4, 0.04), DARK, (-1.3, 1.13, -0.15))
    m.box((0.44, 0.05, 0.3), SILVER, (-1.3, 1.225, -0.17))
    for i in range(3):
        for j in range(3):
            m.box((0.06, 0.02, 0.05), WHITE if (i + j) % 2 else GOLD, (-1.42 + 0.08 * i, 1.26, -0.25 + 0.07 * j))
    m.box((0.06, 0.22, 0.06), DARK, (-1.3, 1.32, 0.0))
    m.box((0.38, 0.24, 0.04), DARK, (-1.3, 1.48, 0.02), (15, 180, 0))
    m.box((0.32, 0.18, 0.01), hexc("#6FD3C1"), (-1.3, 1.48, 0.0), (15, 180, 0))
    m.box((0.1, 0.03, 0.16), DARK, (-0.9, 1.075, -0.1))                            # card reader
    m.box((0.07, 0.01, 0.05), hexc("#6FD3C1"), (-0.9, 1.095, -0.12))
    # A vase of flowers and a small sign at the other end.
    m.cyl(0.07, 0.09, 0.2, WHITE, (1.35, 1.16, 0.1), seg=10)
    for k in range(5):
        a = 72 * k
        p = add((1.35, 1.36, 0.1), rotate((0.07, 0, 0), (0, a, 0)))
        m.box((0.01, 0.16, 0.01), LEAF, add(p, (0, -0.08, 0)))
        m.ball((0.045, 0.04, 0.045), (PINK, GOLD, WHITE, CORAL, LILAC)[k], p, seg=6, rings=3)
    m.box((0.3, 0.18, 0.02), WHITE, (0.9, 1.15, 0.25), (-15, 0, 0))
    m.box((0.26, 0.05, 0.025), PINK, (0.9, 1.17, 0.255), (-15, 0, 0))


def dustbin():
    m = model("Dustbin")              # a pedal bin, 0.9 wide, 1.1 high
    m.cyl(0.4, 0.45, 0.96, hexc("#7A8A99"), (0, 0.48, 0), seg=16)
    for y in (0.25, 0.75):
        m.cyl(0.43 if y < 0.5 else 0.445, 0.435 if y < 0.5 else 0.45, 0.03, hexc("#95A3B0"), (0, y, 0), seg=16)
    m.cyl(0.47, 0.47, 0.06, hexc("#5E6B78"), (0, 0.99, 0), seg=16)
    m.ball((0.46, 0.1, 0.46), hexc("#6E7C8A"), (0, 1.02, 0), seg=16, rings=5, cut=0.0)
    m.cyl(0.05, 0.05, 0.04, SILVER, (0, 1.13, 0), seg=8)
    m.box((0.2, 0.04, 0.14), DARK, (0, 0.03, 0.44))                                 # pedal
    m.box((0.22, 0.18, 0.01), MINT, (0, 0.55, 0.435))                               # recycle label
    m.box((0.06, 0.1, 0.01), WHITE, (0, 0.55, 0.442), (0, 0, 45))


def style_board():
    m = model("StyleBoard")           # the hairstyles upgrade: a style board on an easel; front +z
    for sx in (-1, 1):
        m.box((0.08, 1.9, 0.08), WOOD2, (sx * 0.9, 0.95, 0), (-5, 0, 0))
        m.box((0.5, 0.05, 0.08), WOOD2, (sx * 0.9, 0.03, 0))
    m.part(chamfer_prim(2.0, 1.3, 0.06, 0.06), WOOD, (0, 1.3, 0.04), (-5, 0, 0))
    m.box((1.86, 1.16, 0.02), WHITE, (0, 1.3, 0.08), (-5, 0, 0))
    m.box((1.0, 0.16, 0.02), PINK, (0, 1.84, 0.05), (-5, 0, 0))                     # title strip
    for k in range(5):
        m.box((0.1, 0.06, 0.01), WHITE, (-0.3 + 0.15 * k, 1.84, 0.065), (-5, 0, 0))
    cards = ((PINK, hexc("#B5651D"), "bob"), (LILAC, hexc("#2B1B14"), "bun"), (MINT, hexc("#7A3E1D"), "long"),
             (SKY, hexc("#C9A227"), "quiff"), (GOLD, hexc("#3B2A20"), "flat"), (CORAL, hexc("#E05A7A"), "curly"))
    for k, (card, hair, style) in enumerate(cards):
        cx, cy = -0.6 + 0.6 * (k % 3), 1.52 - 0.5 * (k // 3)
        def at(dx, dy, dz):
            return add(rotate((cx + dx, dy, 0.1 + dz), (-5, 0, 0)), (0, cy, 0))
        m.box((0.48, 0.42, 0.01), card, at(0, 0, 0), (-5, 0, 0))
        m.box((0.2, 0.08, 0.01), shade(card, 0.8), at(0, -0.17, 0.005), (-5, 0, 0))      # shoulders
        m.cyl(0.08, 0.08, 0.01, hexc("#F1C8A5"), at(0, -0.02, 0.01), (85, 0, 0), seg=10)  # face
        if style == "bob":
            m.box((0.2, 0.08, 0.01), hair, at(0, 0.06, 0.013), (-5, 0, 0))
            m.box((0.05, 0.16, 0.01), hair, at(0.09, -0.02, 0.013), (-5, 0, 0))
            m.box((0.05, 0.16, 0.01), hair, at(-0.09, -0.02, 0.013), (-5, 0, 0))
        elif style == "bun":
            m.box((0.18, 0.06, 0.01), hair, at(0, 0.06, 0.013), (-5, 0, 0))
            m.cyl(0.05, 0.05, 0.01, hair, at(0, 0.14, 0.013), (85, 0, 0), seg=8)
        elif style == "long":
            m.box((0.2, 0.07, 0.01), hair, at(0, 0.07, 0.013), (-5, 0, 0))
            m.box((0.06, 0.26, 0.01), hair, at(0.1, -0.06, 0.013), (-5, 0, 0))
            m.box((0.06, 0.26, 0.01), hair, at(-0.1, -0.06, 0.013), (-5, 0, 0))
        elif style == "quiff":
            m.box((0.18, 0.05, 0.01), hair, at(0, 0.06, 0.013), (-5, 0, 0))
            m.box((0.12, 0.06, 0.01), hair, at(0.03, 0.11, 0.013), (-5, 0, -15))
        elif style == "flat":
            m.box((0.18, 0.1, 0.01), hair, at(0, 0.09, 0.013), (-5, 0, 0))
        else:
            for j in range(5):
                m.cyl(0.035, 0.035, 0.01, hair, at(-0.1 + 0.05 * j, 0.07 + 0.02 * (j % 2), 0.013), (85, 0, 0), seg=6)
    # A mannequin head on a stand beside the board, wearing a styled wig.
    m.cyl(0.2, 0.2, 0.04, WOOD2, (1.35, 0.02, 0.2), seg=10)
    m.cyl(0.03, 0.03, 1.0, CHROME, (1.35, 0.52, 0.2), seg=8)
    m.cyl(0.08, 0.12, 0.12, CREAM, (1.35, 1.08, 0.2), seg=10)
    m.ball((0.14, 0.17, 0.14), CREAM, (1.35, 1.3, 0.2), seg=10, rings=6)
    m.ball((0.155, 0.14, 0.155), hexc("#C8643B"), (1.35, 1.38, 0.19), seg=10, rings=5, cut=-0.1)
    m.box((0.07, 0.24, 0.1), hexc("#C8643B"), (1.48, 1.26, 0.19))
    m.box((0.07, 0.24, 0.1), hexc("#C8643B"), (1.22, 1.26, 0.19))


def staff_desk():
    m = model("StaffDesk")            # the stylists upgrade: a manager's desk; front (+z) to visitors
    m.part(chamfer_prim(1.8, 0.06, 0.9, 0.06), WOOD, (0, 0.77, 0))
    for sx in (-1, 1):
        m.box((0.06, 0.74, 0.8), shade(WOOD, 0.85), (sx * 0.84, 0.37, 0))
    m.box((1.62, 0.5, 0.03), shade(WOOD, 0.92), (0, 0.5, 0.38))
    m.box((0.5, 0.3, 0.02), hexc("#F4E8C1"), (0, 0.5, 0.4))                          # front plaque
    m.box((0.36, 0.06, 0.01), PLUM, (0, 0.55, 0.412))
    m.box((0.45, 0.55, 0.78), shade(WOOD, 0.9), (-0.55, 0.35, 0))                    # drawers
    m.box((0.22, 0.3, 0.04), DARK, (0.1, 0.95, -0.25))                              # monitor
    m.box((0.56, 0.34, 0.04), DARK, (0.1, 1.2, -0.25))
    m.box((0.5, 0.28, 0.01), hexc("#8FD3F5"), (0.1, 1.2, -0.228))
    m.box((0.4, 0.02, 0.14), WHITE, (0.1, 0.81, 0.05))                               # keyboard
    m.box((0.25, 0.02, 0.32), hexc("#F4E8C1"), (-0.55, 0.81, 0.1), (0, 12, 0))        # clipboard
    m.box((0.08, 0.025, 0.04), STEEL, (-0.56, 0.825, -0.04))
    m.cyl(0.05, 0.045, 0.1, PINK, (0.65, 0.85, 0.15), seg=8)                        # mug
    for k, c in enumerate((PINK, ORANGE, SKY)):                                      # staff photos
        m.box((0.12, 0.15, 0.02), WHITE, (0.5 + 0.14 * k, 0.88, -0.3), (-10, 0, 0))
        m.box((0.09, 0.09, 0.01), c, (0.5 + 0.14 * k, 0.89, -0.285), (-10, 0, 0))
    # The office chair behind the desk.
    m.cyl(0.25, 0.25, 0.04, DARK, (0, 0.05, -0.8), seg=10)
    m.cyl(0.04, 0.04, 0.4, CHROME, (0, 0.27, -0.8), seg=8)
    m.part(chamfer_prim(0.55, 0.1, 0.5, 0.08), TEAL, (0, 0.5, -0.8))
    m.part(chamfer_prim(0.52, 0.6, 0.1, 0.06), TEAL, (0, 0.88, -1.06), (8, 0, 0))
    # A staff board on a stand: who works here and their rota.
    m.box((0.05, 1.6, 0.05), STEEL, (1.15, 0.8, -0.3))
    m.box((0.5, 0.7, 0.04), hexc("#E8D4B0"), (1.15, 1.35, -0.28))
    for k, c in enumerate((PINK, ORANGE, TEAL, GOLD)):
        m.box((0.18, 0.13, 0.01), c, (1.05 + 0.2 * (k % 2), 1.5 - 0.28 * (k // 2), -0.255))


def wall():
    m = model("WallSegment")          # an 8.4 m run of wall, 1.2 high, 0.4 thick; tinted by the palette
    # Built as four short sections, so that no face is long enough to be sorted wrongly against
    # the things standing in front of it.
    for k in range(4):
        x, w = -3.15 + 2.1 * k, 2.105
        m.box((w, 0.5, 0.4), (0.82, 0.82, 0.82), (x, 0.25, 0))                      # wainscot
        m.box((w, 0.66, 0.36), (0.94, 0.94, 0.94), (x, 0.83, 0))
        m.box((w, 0.06, 0.44), (0.74, 0.74, 0.74), (x, 0.53, 0))                    # dado rail
        m.box((w, 0.06, 0.46), (1.0, 1.0, 1.0), (x, 1.19, 0))                       # top trim
        for sz in (-1, 1):            # panel mouldings on both faces
            m.box((1.8, 0.3, 0.01), (0.9, 0.9, 0.9), (x, 0.27, sz * 0.205))


def door():
    m = model("Door")                 # the salon's glass double door, 2.4 x 2.6, centred on x
    for sx in (-1, 1):
        m.box((0.12, 2.6, 0.24), hexc("#8E5A3C"), (sx * 1.16, 1.3, 0))
        m.box((1.0, 2.36, 0.08), hexc("#A86F4A"), (sx * 0.55, 1.2, 0))
        m.box((0.82, 1.9, 0.1), GLASS, (sx * 0.55, 1.32, 0))
        m.box((0.14, 1.5, 0.005), WHITE, (sx * 0.55 - 0.12, 1.36, 0.052), (0, 0, 20))
        m.box((0.04, 0.4, 0.16), GOLD, (sx * 0.12, 1.15, 0))
    m.box((2.44, 0.16, 0.26), hexc("#8E5A3C"), (0, 2.52, 0))
    m.box((1.3, 0.3, 0.06), PINK, (0, 2.78, 0.1))                                   # shop sign
    for k in range(5):
        m.box((0.14, 0.14, 0.01), WHITE, (-0.4 + 0.2 * k, 2.78, 0.135), (0, 0, 45))
    m.box((2.4, 0.02, 0.6), hexc("#6B4A3A"), (0, 0.01, 0.4))                         # door mat


def plants_and_decor():
    m = model("Plant_Tall")           # a potted fiddle-leaf plant, about 1.5 m
    m.cyl(0.22, 0.26, 0.42, TERRACOTTA, (0, 0.21, 0), seg=12)
    m.cyl(0.27, 0.27, 0.06, shade(TERRACOTTA, 0.85), (0, 0.43, 0), seg=12)
    m.cyl(0.22, 0.22, 0.02, hexc("#5B3A29"), (0, 0.45, 0), seg=12)
    m.cyl(0.025, 0.02, 0.9, hexc("#6B4A2A"), (0, 0.9, 0), seg=6)
    for k in range(11):
        a = 137.5 * k
        y = 0.7 + 0.075 * k
        m.ball((0.14, 0.03, 0.08), LEAF if k % 2 else GREEN,
               add((0, y, 0), rotate((0.13, 0, 0), (0, a, 0))), (0, a, -25 - 2 * k), seg=6, rings=2)
    m = model("Plant_Round")          # a round bush in a white planter
    m.cyl(0.26, 0.2, 0.4, WHITE, (0, 0.2, 0), seg=12)
    m.cyl(0.27, 0.27, 0.04, hexc("#E8E2DA"), (0, 0.4, 0), seg=12)
    for k, (dx, dy, dz, r) in enumerate(((0, 0.62, 0, 0.3), (0.17, 0.55, 0.1, 0.2), (-0.16, 0.57, -0.08, 0.21),
                                         (0.05, 0.8, -0.05, 0.18), (-0.06, 0.55, 0.18, 0.17))):
        m.ball((r, r * 0.9, r), LEAF if k % 2 else GREEN, (dx, dy, dz), seg=6, rings=3)
    m = model("Sofa")                 # a two-seat waiting sofa, seats facing +z
    m.part(chamfer_prim(1.8, 0.36, 0.8, 0.1), MINT, (0, 0.3, 0))
    for sx in (-0.43, 0.43):
        m.part(chamfer_prim(0.82, 0.14, 0.66, 0.08), shade(MINT, 1.08), (sx, 0.54, 0.06))
    m.part(chamfer_prim(1.8, 0.6, 0.2, 0.08), MINT, (0, 0.7, -0.32), (-8, 0, 0))
    for sx in (-1, 1):
        m.part(chamfer_prim(0.18, 0.34, 0.8, 0.06), shade(MINT, 0.9), (sx * 0.9, 0.62, 0))
        for sz in (-1, 1):
            m.cyl(0.03, 0.02, 0.12, WOOD2, (sx * 0.8, 0.06, sz * 0.3), seg=6)
    m.part(chamfer_prim(0.4, 0.34, 0.12, 0.08), PINK, (0.5, 0.75, -0.16), (-15, 10, 0))  # cushion
    m = model("SideTable")            # a round side table with magazines and a candle
    m.cyl(0.32, 0.32, 0.04, WHITE, (0, 0.56, 0), seg=14)
    m.cyl(0.03, 0.03, 0.5, GOLD, (0, 0.29, 0), seg=8)
    m.cyl(0.18, 0.2, 0.04, GOLD, (0, 0.02, 0), seg=12)
    m.box((0.26, 0.015, 0.34), SKY, (-0.06, 0.588, 0.02), (0, 15, 0))
    m.box((0.26, 0.015, 0.34), PINK, (-0.04, 0.603, 0.0), (0, -10, 0))
    m.cyl(0.05, 0.05, 0.1, LILAC, (0.17, 0.63, -0.1), seg=8)
    m = model("HoodDryer")            # a salon hood dryer chair, seat facing +z
    m.part(chamfer_prim(0.7, 0.4, 0.66, 0.1), LILAC, (0, 0.25, 0))
    m.part(chamfer_prim(0.62, 0.12, 0.58, 0.09), shade(LILAC, 1.1), (0, 0.5, 0.02))
    m.part(chamfer_prim(0.66, 0.6, 0.14, 0.05), LILAC, (0, 0.78, -0.28), (-8, 0, 0))
    m.cyl(0.04, 0.04, 0.9, CHROME, (0, 1.1, -0.42), seg=8)
    m.box((0.06, 0.06, 0.36), CHROME, (0, 1.5, -0.26))
    m.ball((0.3, 0.26, 0.3), CREAM, (0, 1.45, -0.05), (-25, 0, 0), seg=12, rings=6, cut=-0.3)
    m.cyl(0.24, 0.24, 0.02, DARK, (0, 1.36, 0.03), (-25, 0, 0), seg=12)
    m = model("ProductShelf")         # a wall shelf of hair products for sale, front +z
    m.box((1.4, 1.8, 0.36), WHITE, (0, 0.9, 0))
    for y in (0.45, 0.9, 1.35):
        m.box((1.3, 0.03, 0.32), WOOD, (0, y, 0.02))
        for k in range(6):
            c = (PINK, SKY, MINT, GOLD, LILAC, CORAL)[(k + int(y * 10)) % 6]
            h = 0.2 + 0.05 * ((k + int(y * 3)) % 3)
            m.cyl(0.06, 0.06, h, c, (-0.5 + 0.2 * k, y + 0.015 + h / 2, 0.04), seg=8)
            m.cyl(0.025, 0.025, 0.04, WHITE, (-0.5 + 0.2 * k, y + 0.035 + h, 0.04), seg=6)
    m.box((1.4, 0.2, 0.02), PINK, (0, 1.72, 0.18))
    m = model("Rug_Round")            # a round rug with a border
    m.cyl(1.2, 1.2, 0.015, LAVENDER, (0, 0.008, 0), seg=20)
    m.cyl(1.0, 1.0, 0.02, WHITE, (0, 0.01, 0), seg=20)
    m.cyl(0.85, 0.85, 0.025, BLUSH, (0, 0.0125, 0), seg=20)


def main():
    characters()
    tools()
    chair()
    mirror_station()
    scissors_station()
    dye_shelf()
    reception_desk()
    dustbin()
    style_board()
    staff_desk()
    wall()
    door()
    plants_and_decor()
    for name in os.listdir(HERE):
        if name.endswith(".obj") and name[:-4] not in {m.name for m in MODELS}:
            os.remove(os.path.join(HERE, name))
    report, counts = [], {}
    for m in MODELS:
        n = counts[m.name] = m.write()
        budget = FURNITURE_BUDGET if m.kind == "furniture" else CHARACTER_BUDGET
        if n > budget:
            raise SystemExit("%s has %d triangles, over its budget of %d" % (m.name, n, budget))
        report.append("%-22s %5d" % (m.name, n) + ("  lift %.3f" % m.lift if m.lift else ""))
    # A character is drawn as a body, a head, two arms, two legs and its largest hair.
    for who, hair in CHARACTER_HAIR.items():
        total = counts["Body_" + who] + counts["Head_" + who] + 2 * counts["Arm_" + who] + 2 * counts["Leg_" + who]
        total += max(counts[h] if isinstance(h, str) else sum(counts[p] * k for p, k in h) for h in hair)
        if total > CHARACTER_BUDGET:
            raise SystemExit("%s has %d triangles, over its budget of %d" % (who, total, CHARACTER_BUDGET))
        report.append("character %-12s %5d" % (who, total))
    print("\n".join(report))


if __name__ == "__main__":
    main()
