#!/usr/bin/env python3
"""Writes the test house (scene 9): twelve 6 m rooms in a 4 x 3 grid, seventeen doors between
neighbours (both axes, some with turned roots; the inner rooms are reached only through others),
and a spawn area in every room but the first. Run from the source root; the files it writes are
checked in."""
import json

W, D, S, T, H = 4, 3, 6.0, 0.2, 3.0   # columns, rows, room size, wall thickness, wall height
GAP, LINTEL = 1.1, 2.25               # doorway width, doorway height
WALL = {"color": [0.62, 0.6, 0.56], "material": "plaster"}


def room(i, j):
    return f"R{i}{j}"


def rooms_at_x(k, j):
    return [room(i, j) for i in (k - 1, k) if 0 <= i < W]


def rooms_at_z(i, k):
    return [room(i, j) for j in (k - 1, k) if 0 <= j < D]


solids = [{"name": "Floor", "kind": "floor", "position": [W * S / 2, -0.25, D * S / 2],
           "size": [W * S + T, 0.5, D * S + T], "color": [0.35, 0.33, 0.3], "material": "wood_floor",
           "rooms": [room(i, j) for i in range(W) for j in range(D)]}]
doors = []
decor = []
lamps = []


def wall_x(k, j, door):
    """The wall at x = k*S along row j, with a doorway at its middle when door is set."""
    z0, z1, x = j * S, (j + 1) * S, k * S
    where = rooms_at_x(k, j)
    if not door:
        solids.append({"name": f"WallX{k}{j}", "kind": "wall", "position": [x, H / 2, (z0 + z1) / 2],
                       "size": [T, H, S + T], "rooms": where, **WALL})
        return
    mid = (z0 + z1) / 2
    for n, (a, b) in enumerate(((z0 - T / 2, mid - GAP / 2), (mid + GAP / 2, z1 + T / 2))):
        solids.append({"name": f"WallX{k}{j}{'ab'[n]}", "kind": "wall", "position": [x, H / 2, (a + b) / 2],
                       "size": [T, H, b - a], "rooms": where, **WALL})
    solids.append({"name": f"LintelX{k}{j}", "kind": "wall", "position": [x, (LINTEL + H) / 2, mid],
                   "size": [T, H - LINTEL, GAP], "rooms": where, **WALL})
    turned = (k + j) % 2 == 1
    doors.append({"name": f"DoorX{k}{j}", "position": [x, 0, mid],
                  **({"yaw": 90, "doorAxis": "z"} if turned else {"doorAxis": "x"}), "material": "oak"})


def wall_z(i, k, door):
    x0, x1, z = i * S, (i + 1) * S, k * S
    where = rooms_at_z(i, k)
    if not door:
        solids.append({"name": f"WallZ{i}{k}", "kind": "wall", "position": [(x0 + x1) / 2, H / 2, z],
                       "size": [S + T, H, T], "rooms": where, **WALL})
        return
    mid = (x0 + x1) / 2
    for n, (a, b) in enumerate(((x0 - T / 2, mid - GAP / 2), (mid + GAP / 2, x1 + T / 2))):
        solids.append({"name": f"WallZ{i}{k}{'ab'[n]}", "kind": "wall", "position": [(a + b) / 2, H / 2, z],
                       "size": [b - a, H, T], "rooms": where, **WALL})
    solids.append({"name": f"LintelZ{i}{k}", "kind": "wall", "position": [mid, (LINTEL + H) / 2, z],
                   "size": [GAP, H - LINTEL, T], "rooms": where, **WALL})
    turned = i % 2 == 1
    doors.append({"name": f"DoorZ{i}{k}", "position": [mid, 0, z],
                  **({"yaw": 180} if turned else {}), "doorAxis": "z", "material": "oak"})


for j in range(D):
    for k in range(W + 1):
        wall_x(k, j, 0 < k < W)
for i in range(W):
    for k in range(D + 1):
        wall_z(i, k, 0 < k < D)
for i in range(W):
    for j in range(D):
        cx, cz = (i + 0.5) * S, (j + 0.5) * S
        decor.append({"name": f"Ceiling{i}{j}", "position": [cx, H, cz], "size": [S, 0.1, S], "material": "ceiling",
                      "rooms": [room(i, j)]})
        lamps.append({"name": f"Lamp{i}{j}", "position": [cx, H - 0.3, cz], "color": [1, 0.88, 0.7], "intensity": 1.2,
                      "range": 8, "rooms": [room(i, j)], "fitting": {"material": "lamp", "size": 0.3}})

level = {
    "name": "TestHouse",
    "materials": "materials.json",
    "rooms": [room(i, j) for i in range(W) for j in range(D)],
    "solids": solids,
    "sun": {"rotation": [28, 80, 0], "color": [1, 0.95, 0.86], "intensity": 1.1},
    "effects": {"vignette": {"enabled": True, "intensity": 0, "smoothness": 0.4, "color": [0.45, 0, 0]},
                "colorGrading": {"enabled": False}, "grain": {"enabled": False}},
    "playerStart": {"position": [2.5, 0, 3.0], "yaw": 90},
    "ambient": {"sky": [0.36, 0.38, 0.43], "ground": [0.3, 0.28, 0.26]},
    "decor": decor,
    "lamps": lamps,
}

# Twelve suspects and six civilians over the eleven rooms past the first, four points each.
enemies = [1] * 10 + [2]
hostages = [1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1]
areas = []
n = 0
for i in range(W):
    for j in range(D):
        if (i, j) == (0, 0):
            continue
        cx, cz = (i + 0.5) * S, (j + 0.5) * S
        pts = [{"position": [cx + dx, 0, cz + dz], "yaw": yaw} for dx, dz, yaw in ((-1.6, -1.6, 45), (1.6, -1.6, 315), (1.6, 1.6, 225), (-1.6, 1.6, 135))]
        areas.append({"name": room(i, j), "points": pts, "noOfEnemies": enemies[n], "noOfHostages": hostages[n]})
        n += 1

with open("assets/levels/testhouse.json", "w") as f:
    json.dump(level, f, indent=1)
with open("assets/levels/testhouse-doors.json", "w") as f:
    json.dump({"replaces": [], "solids": [], "doors": doors}, f, indent=1)
with open("assets/levels/testhouse-areas.json", "w") as f:
    json.dump({"areas": areas}, f, indent=1)
print(len(doors), "doors,", len(areas), "areas")
