#!/usr/bin/env python3
# Writes the designed enemy bases 1 to 9 (base 0 is the built-in one and is not touched), the
# progression's ladder of bases 10 to 29 (easiest first, each with loot in its stores) and the
# drop plans of trained armies that measure the ladder (tools/enemybases/plans):
#   python3 tools/enemybases/make_bases.py assets/catalogue/EnemyScenes
# Each base is a list of placements drawn here as walls (lines and rings with gaps) and buildings;
# placing two items on one cell or off the grid stops the script. Instance ids come from a seeded draw,
# so the output is the same on every run.
import json, random, sys

TC, HUT, MINE, COLL, GST, EST, GEM, MILL, BAR, CAMP, CAN, TOW, BOAT, WALL, SPK, STAT, GSTAT, MON, OAK, PALM, PINE = \
  2496, 3635, 3265, 4856, 9074, 2090, 3336, 6677, 8833, 2728, 1712, 4764, 6871, 7666, 5007, 4797, 3171, 4011, 2949, 1251, 5341
SIZE = {TC:4, HUT:2, MINE:3, COLL:3, GST:3, EST:3, GEM:3, MILL:3, BAR:3, CAMP:4, CAN:3, TOW:3, BOAT:3, WALL:1, SPK:1, STAT:2, GSTAT:2, MON:3, OAK:1, PALM:1, PINE:1}

class Base:
    def __init__(self, seed):
        self.items = []; self.cells = {}; self.rng = random.Random(seed)
    def put(self, kind, x, z):
        n = SIZE[kind]
        cells = [(a, b) for a in range(x, x + n) for b in range(z, z + n)]
        for c in cells:
            if not (0 <= c[0] < 44 and 0 <= c[1] < 44): raise SystemExit(f"off grid {kind} {x},{z}")
            if c in self.cells:
                if kind == WALL: return
                raise SystemExit(f"overlap {kind} at {x},{z} with {self.cells[c]}")
        for c in cells: self.cells[c] = kind
        self.items.append((kind, x, z))
    def line(self, x0, z0, x1, z1, gaps=()):
        dx = (x1 > x0) - (x1 < x0); dz = (z1 > z0) - (z1 < z0)
        x, z = x0, z0
        while True:
            if (x, z) not in gaps: self.put(WALL, x, z)
            if (x, z) == (x1, z1): break
            x += dx; z += dz
    def ring(self, x0, z0, x1, z1, gaps=()):
        self.line(x0, z0, x1, z0, gaps); self.line(x1, z0, x1, z1, gaps)
        self.line(x1, z1, x0, z1, gaps); self.line(x0, z1, x0, z0, gaps)
    def doc(self, loot=None):
        ids = self.rng.sample(range(10000, 99999), len(self.items))
        items = []
        for i, (k, x, z) in zip(ids, self.items):
            item = {"instanceId": i, "itemId": k, "posX": x, "posZ": z}
            if loot and k in loot: item["loot"] = loot[k]
            items.append(item)
        return json.dumps({"sceneData": {"items": items}}, separators=(",", ":"))

def gapset(*cells): return set(cells)

bases = {}

# 1. Twin yards: two walled yards side by side; the town centre and a cannon in one, the stores and a tower in the other.
b = Base(1)
b.ring(11, 14, 22, 29, gapset((16, 14), (17, 14), (11, 21), (22, 18)))
b.ring(22, 14, 33, 29, gapset((27, 29), (28, 29), (33, 22), (22, 25)))
b.put(TC, 14, 19); b.put(CAN, 17, 24); b.put(BAR, 13, 25); b.put(HUT, 19, 16)
b.put(GST, 24, 16); b.put(EST, 28, 16); b.put(TOW, 26, 21); b.put(MINE, 24, 25); b.put(COLL, 29, 25)
b.put(CAMP, 35, 8); b.put(PINE, 8, 10); b.put(PINE, 9, 33); b.put(OAK, 37, 33); b.put(PALM, 5, 22)
bases[1] = b

# 2. Onion: an inner ring round the town centre and its stores, an outer ring with gaps, defences between.
b = Base(2)
b.ring(16, 16, 27, 27, gapset((21, 16), (27, 22), (16, 21)))
b.ring(11, 11, 32, 32, gapset((11, 15), (11, 16), (21, 32), (22, 32), (32, 26), (27, 11), (28, 11)))
b.put(TC, 20, 20); b.put(GST, 17, 23); b.put(EST, 23, 17)
b.put(CAN, 13, 13); b.put(CAN, 24, 24); b.put(TOW, 28, 13)
b.put(MINE, 13, 28); b.put(COLL, 24, 29); b.put(BAR, 5, 5); b.put(CAMP, 36, 36); b.put(HUT, 24, 13)
for p in [(6, 30), (7, 32), (33, 6), (38, 9), (3, 18)]: b.put(PINE, *p)
bases[2] = b

# 3. The corner fort: an L of walls with a bastion at its corner where the defences stand.
b = Base(3)
b.line(10, 10, 34, 10, gapset((18, 10), (19, 10), (29, 10)))
b.line(10, 10, 10, 34, gapset((10, 20), (10, 21), (10, 28)))
b.ring(12, 12, 20, 20, gapset((16, 20), (20, 16)))
b.put(CAN, 13, 13); b.put(TOW, 16, 14); b.put(TC, 22, 22); b.put(GST, 27, 13); b.put(EST, 13, 27)
b.put(MINE, 27, 27); b.put(COLL, 31, 20); b.put(BAR, 20, 31); b.put(CAMP, 30, 32); b.put(MILL, 5, 38)
for p in [(36, 5), (38, 14), (4, 4), (24, 38), (39, 39), (2, 30)]: b.put(OAK if p[0] % 2 else PINE, *p)
bases[3] = b

# 4. The walled core among the mines: collectors and mines lie open, spikes guard the gate.
b = Base(4)
b.ring(17, 17, 28, 28, gapset((22, 17), (23, 17), (17, 23), (28, 22), (22, 28)))
b.put(TC, 21, 21); b.put(TOW, 18, 18); b.put(TOW, 25, 25); b.put(GST, 24, 18); b.put(EST, 18, 24)
for p in [(10, 10), (31, 10), (10, 31), (31, 31)]: b.put(MINE if p[0] == p[1] else COLL, *p)
b.put(CAN, 21, 11); b.put(BAR, 34, 20); b.put(CAMP, 5, 19); b.put(STAT, 21, 33)
for p in [(22, 16), (23, 16), (16, 23)]: b.put(SPK, *p)
for p in [(3, 3), (40, 3), (3, 40), (40, 40)]: b.put(PALM, *p)
bases[4] = b

# 5. The harbour: a long sea wall with gates, a boat at the quay, a windmill on the hill.
b = Base(5)
b.line(8, 24, 36, 24, gapset((14, 24), (15, 24), (25, 24), (33, 24)))
b.line(8, 24, 8, 34); b.line(36, 24, 36, 34, gapset((36, 29),))
b.put(BOAT, 20, 36); b.put(TC, 19, 27); b.put(CAN, 11, 27); b.put(TOW, 30, 27)
b.put(GST, 24, 30); b.put(EST, 14, 31); b.put(MILL, 26, 15); b.put(MINE, 13, 16); b.put(COLL, 32, 16)
b.put(HUT, 20, 18); b.put(BAR, 5, 10); b.put(CAMP, 36, 6)
for p in [(10, 5), (16, 8), (40, 20), (3, 20), (29, 9), (4, 38)]: b.put(PINE, *p)
bases[5] = b

# 6. The fortress: a double wall with staggered gates and two of each defence inside. The hardest.
b = Base(6)
b.ring(13, 13, 30, 30, gapset((21, 13), (13, 25), (30, 18), (24, 30)))
b.ring(11, 11, 32, 32, gapset((16, 11), (17, 11), (11, 18), (32, 27), (27, 32), (28, 32)))
b.put(TC, 20, 20); b.put(CAN, 15, 15); b.put(CAN, 26, 26); b.put(TOW, 26, 15); b.put(TOW, 15, 26)
b.put(GST, 20, 16); b.put(EST, 16, 20); b.put(MON, 25, 20); b.put(BAR, 20, 25)
b.put(MINE, 5, 34); b.put(COLL, 35, 5); b.put(CAMP, 36, 36); b.put(OAK, 4, 4); b.put(PINE, 40, 20)
bases[6] = b

# 7. The open village: a short fence, one cannon and one tower. The easiest.
b = Base(7)
b.line(14, 18, 14, 27, gapset((14, 22),)); b.line(15, 27, 20, 27)
b.put(TC, 20, 20); b.put(CAN, 16, 21); b.put(TOW, 26, 16)
b.put(GST, 25, 22); b.put(EST, 20, 14); b.put(MINE, 29, 26); b.put(COLL, 10, 12); b.put(BAR, 30, 10)
b.put(CAMP, 8, 30); b.put(HUT, 25, 27); b.put(BOAT, 34, 34)
for p in [(5, 5), (6, 8), (38, 5), (38, 38), (3, 22), (22, 40), (32, 20), (18, 34)]: b.put([OAK, PALM, PINE][p[0] % 3], *p)
bases[7] = b

# 8. The garden: trees, statues and spikes round a walled garden with a cannon and a tower.
b = Base(8)
b.ring(15, 15, 29, 29, gapset((15, 21), (15, 22), (29, 22), (22, 15), (21, 29), (22, 29)))
b.put(TC, 20, 20); b.put(CAN, 17, 17); b.put(TOW, 24, 24); b.put(GSTAT, 25, 18); b.put(STAT, 18, 25)
b.put(GST, 31, 17); b.put(EST, 10, 24); b.put(MINE, 31, 25); b.put(COLL, 17, 31); b.put(MILL, 24, 9)
b.put(BAR, 9, 9); b.put(CAMP, 34, 34); b.put(HUT, 10, 17)
for p in [(14, 21), (14, 22), (30, 22), (22, 14)]: b.put(SPK, *p)
for p in [(12, 12), (13, 33), (27, 33), (33, 12), (6, 38), (38, 6), (4, 28), (40, 27), (20, 4), (28, 40)]:
    b.put([PINE, OAK, PALM][p[1] % 3], *p)
bases[8] = b

# 9. The citadel: a compact double-cornered keep with three cannons and two towers, gems inside.
b = Base(9)
b.ring(13, 13, 30, 30, gapset((18, 13), (30, 18), (25, 30), (13, 25)))
b.line(18, 17, 27, 17, gapset((22, 17),)); b.line(17, 18, 17, 27, gapset((17, 22),))
b.put(TC, 21, 21); b.put(GEM, 25, 25); b.put(CAN, 18, 18); b.put(CAN, 25, 18); b.put(CAN, 18, 25)
b.put(TOW, 14, 14); b.put(TOW, 26, 21)
b.put(GST, 32, 20); b.put(EST, 20, 32); b.put(MINE, 8, 20); b.put(COLL, 20, 8); b.put(BAR, 34, 34)
b.put(CAMP, 5, 35); b.put(PINE, 38, 4); b.put(OAK, 4, 6)
bases[9] = b

# The ladder: step 0 is a town centre and a mine in the open; each step adds stores, then
# defences, then walls round the core, up to a walled town of two cannons and a tower behind a
# ring with spikes in its gates and a second ring round its stores.
INNER = [(16, 16), (24, 24), (16, 24), (24, 16), (20, 16), (20, 24), (16, 20), (24, 20)]
OUTER = [(11, 20), (29, 20), (20, 11), (20, 29), (11, 11), (29, 29), (11, 29), (29, 11)]
FAR = [(3, 3), (38, 38), (3, 38), (38, 3)]
GATES = [(21, 14), (28, 21), (21, 28), (14, 21)]

def ladder_base(step):
    b = Base(100 + step)
    if step >= 15: b.ring(9, 9, 34, 34, gapset((21, 9), (22, 9), (34, 21), (34, 22), (21, 34), (22, 34), (9, 21), (9, 22)))
    if step >= 12: b.ring(14, 14, 28, 28, gapset(*GATES))
    elif step >= 6: b.line(14, 14, 14, 28, gapset((14, 21),)); b.line(15, 28, 28, 28, gapset((21, 28),))
    b.put(TC, 20, 20)
    cannons = 0 if step < 3 else 1 if step < 11 else 2
    towers = 0 if step < 7 else 1
    stores = [MINE, COLL, GST, EST, MINE, COLL, GST, EST][:min(8, 2 + step // 2)]
    inner, outer = list(INNER), list(OUTER)
    for kind in [CAN] * cannons + [TOW] * towers: b.put(kind, *inner.pop(0))
    for kind in stores: b.put(kind, *(outer.pop(0) if outer else inner.pop(0)))
    for kind, place in zip([BAR, CAMP, HUT, MILL][:1 + step // 5], FAR): b.put(kind, *place)
    if step >= 15:
        for x, z in GATES: b.put(SPK, x + (x == 14) - (x == 28), z + (z == 14) - (z == 28))
    for p in [(6, 14), (37, 27), (14, 40), (30, 4), (41, 12)][:2 + step % 4]: b.put([PINE, OAK, PALM][p[0] % 3], *p)
    loot = {TC: {"gold": 100 + 25 * step, "elixir": 100 + 25 * step},
            MINE: {"gold": 40 + 10 * step, "elixir": 0}, COLL: {"gold": 0, "elixir": 40 + 10 * step},
            GST: {"gold": 120 + 40 * step, "elixir": 0}, EST: {"gold": 0, "elixir": 120 + 40 * step}}
    return b, loot

# Trained armies as a player drops them: all together at the south edge, sword men in front.
ARMIES = {"army6": (4, 2), "army10": (5, 5), "army14": (7, 7), "army20": (10, 10)}

def army_plan(swordmen, archers):
    taps = [{"time": 0.1 * i, "kind": "SwordMan", "point": [19.5 + (i % 5), 42.5]} for i in range(swordmen)]
    taps += [{"time": 0.1 * (swordmen + i), "kind": "Archer", "point": [19.5 + (i % 5), 43.5]} for i in range(archers)]
    return json.dumps(taps)

out = sys.argv[1] if len(sys.argv) > 1 else "assets/catalogue/EnemyScenes"
for n, base in bases.items():
    open(f"{out}/dbEnemy{n}.json", "w").write(base.doc())
    print(n, len(base.items), "buildings", sum(1 for k, _, _ in base.items if k != WALL))
# The designed steps in the order the simulator measured them, easiest first (measure_ladder.py
# --write-order rewrites it); without it, as designed.
import os
here = os.path.dirname(os.path.abspath(__file__))
order_file = f"{here}/ladder_order.json"
order = json.load(open(order_file)) if os.path.exists(order_file) else list(range(20))
for n, step in enumerate(order):
    base, loot = ladder_base(step)
    open(f"{out}/dbEnemy{10 + n}.json", "w").write(base.doc(loot))
    print(10 + n, "step", step, len(base.items), "items", sum(1 for k, _, _ in base.items if k != WALL), "not walls")
plans = f"{here}/plans"
os.makedirs(plans, exist_ok=True)
for name, (swordmen, archers) in ARMIES.items():
    open(f"{plans}/{name}.json", "w").write(army_plan(swordmen, archers) + "\n")
