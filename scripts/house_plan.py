"""Shared by the mission houses' generators (make_suburb.py, make_hospital.py): rooms as rectangles
of wall centrelines, doors in the walls between them, windows, furniture from the recipes in
assets/furniture, spawn areas and bomb points. Writes a level's four files and checks, before it
writes anything, what the game's door and navigation rules need of a layout:

- the side volumes of any two doors are apart (each door's pair reaches 2.345 m out of its wall
  and 1.2 m to either side of the doorway);
- every door's stack-up points lie at least 0.5 m inside the walls of their room (the navmesh is
  eroded by the agents' 0.4 m radius) and clear of furniture;
- furniture stands inside its room and out of every door's volumes;
- spawn and bomb points stand in their rooms, clear of furniture and door volumes, 0.9 m apart.

Run the house's own script from the source root; the files it writes are checked in."""
import json
import math
import os

T = 0.2                # wall thickness
HALF = T / 2
GAP, LINTEL = 1.1, 2.25   # doorway width and height
# The door prefab's side volumes (content::DoorPrefab: kSideWidth, kSideDepth, trigger depth, gap).
VOL_ALONG, VOL_NEAR, VOL_FAR = 1.2, 0.145, 2.345
# Its stack-up points, (along, across) from the doorway on each side.
SET_POINTS = ((-0.8, 0.6), (0.8, 0.6), (-1.0, 1.4), (1.0, 1.4), (-0.9, 1.8), (0.9, 1.8))
WALL_MARGIN = 0.5      # eroded mesh (0.4) and a voxel to spare
FURNITURE_MARGIN = 0.5
# A door's frame is drawn only and no deeper than the door's interaction triggers (0.25 m).
FRAME_TRIM, FRAME_DEPTH = 0.07, 0.24
WINDOW_SILL, WINDOW_HEIGHT = 0.95, 1.2


def r3(v):
    return [round(float(x), 4) for x in v]


def inside(rect, x, z, margin=0.0):
    return rect[0] + margin <= x <= rect[2] - margin and rect[1] + margin <= z <= rect[3] - margin


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def grow(rect, m):
    return (rect[0] - m, rect[1] - m, rect[2] + m, rect[3] + m)


class House:
    def __init__(self, name, height, materials):
        self.name = name
        self.H = height
        self.mat = materials          # wall, floor (default), ceiling, frame, exterior wall
        self.rooms = {}               # name -> (x0, z0, x1, z1) centrelines
        self.floor_material = {}
        self.doors = []               # dicts
        self.windows = []             # (room, side, along, width)
        self.solids = []
        self.decor = []
        self.lamps = []
        self.furniture = []
        self.footprints = []          # (rect, name)
        self.outdoor_floors = []      # (name, rect, material)
        self.outdoor_solids = []
        self.areas = []
        self.bombs = []
        self.recipes = {}
        self.start = None

    # --- rooms and walls -------------------------------------------------------------------
    def room(self, name, rect, floor):
        self.rooms[name] = rect
        self.floor_material[name] = floor

    def clear(self, name):
        x0, z0, x1, z1 = self.rooms[name]
        return (x0 + HALF, z0 + HALF, x1 - HALF, z1 - HALF)

    def rooms_on(self, axis, c, lo, hi):
        """Rooms whose edge lies on the wall line over [lo, hi]; 'outdoors' where none is behind."""
        out = []
        for n, (x0, z0, x1, z1) in self.rooms.items():
            if axis == 'x' and (abs(x0 - c) < 1e-6 or abs(x1 - c) < 1e-6) and min(hi, z1) - max(lo, z0) > 1e-6:
                out.append(n)
            if axis == 'z' and (abs(z0 - c) < 1e-6 or abs(z1 - c) < 1e-6) and min(hi, x1) - max(lo, x0) > 1e-6:
                out.append(n)
        return out

    def exterior(self, axis, c, at):
        sides = 0
        for n, (x0, z0, x1, z1) in self.rooms.items():
            if axis == 'x' and x0 - 1e-6 <= at <= x1 + 1e-6 or axis == 'z' and z0 - 1e-6 <= at <= z1 + 1e-6:
                pass
            if axis == 'x' and z0 - 1e-6 <= at <= z1 + 1e-6 and (abs(x0 - c) < 1e-6 or abs(x1 - c) < 1e-6):
                sides += 1
            if axis == 'z' and x0 - 1e-6 <= at <= x1 + 1e-6 and (abs(z0 - c) < 1e-6 or abs(z1 - c) < 1e-6):
                sides += 1
        return sides < 2

    def door(self, name, a, b, at, yaw_flip=False, turned=False, side=None):
        """A door between rooms a and b (b None: the outdoors) at `at` along their shared wall."""
        ra = self.rooms[a]
        if b is None:
            # The wall of a that lies on the house's outline at `at`.
            axis, c = None, None
            walls = (('z', ra[1]), ('z', ra[3]), ('x', ra[0]), ('x', ra[2]))
            if side:
                walls = (walls["SNWE".index(side)],)
            for ax, cc in walls:
                lo, hi = (ra[0], ra[2]) if ax == 'z' else (ra[1], ra[3])
                if lo < at < hi and self.exterior(ax, cc, at):
                    axis, c = ax, cc
                    break
            assert axis, name
        else:
            rb = self.rooms[b]
            axis, c = None, None
            if abs(ra[2] - rb[0]) < 1e-6 or abs(ra[0] - rb[2]) < 1e-6:
                axis, c = 'x', ra[2] if abs(ra[2] - rb[0]) < 1e-6 else ra[0]
            else:
                axis, c = 'z', ra[3] if abs(ra[3] - rb[1]) < 1e-6 else ra[1]
        self.doors.append({"name": name, "rooms": [r for r in (a, b) if r], "axis": axis, "c": c, "at": at,
                           "flip": yaw_flip, "turned": turned})

    def window(self, room, side, along, width=1.2):
        self.windows.append((room, side, along, width))

    def wall_lines(self):
        lines = {}
        for (x0, z0, x1, z1) in self.rooms.values():
            for key, iv in ((('z', z0), (x0, x1)), (('z', z1), (x0, x1)), (('x', x0), (z0, z1)), (('x', x1), (z0, z1))):
                lines.setdefault(key, []).append(iv)
        merged = {}
        for key, ivs in lines.items():
            ivs.sort()
            out = []
            for lo, hi in ivs:
                if out and lo <= out[-1][1] + 1e-6:
                    out[-1][1] = max(out[-1][1], hi)
                else:
                    out.append([lo, hi])
            merged[key] = out
        return merged

    def build_walls(self):
        H = self.H
        windows_by_line = {}
        for room, side, along, width in self.windows:
            x0, z0, x1, z1 = self.rooms[room]
            key = {'S': ('z', z0), 'N': ('z', z1), 'W': ('x', x0), 'E': ('x', x1)}[side]
            windows_by_line.setdefault((key[0], round(key[1], 4)), []).append((along, width, room, side))
        n = 0
        for (axis, c), ivs in sorted(self.wall_lines().items()):
            for lo, hi in ivs:
                gaps = sorted(d["at"] for d in self.doors if d["axis"] == axis and abs(d["c"] - c) < 1e-6 and lo < d["at"] < hi)
                cuts = [lo - HALF] + [g for at in gaps for g in (at - GAP / 2, at + GAP / 2)] + [hi + HALF]
                for i in range(0, len(cuts), 2):
                    a, b = cuts[i], cuts[i + 1]
                    n += 1
                    where = self.rooms_on(axis, c, max(a, lo), min(b, hi))
                    outside = any(self.exterior(axis, c, p) for p in (a + 0.3, (a + b) / 2, b - 0.3) if lo < p < hi)
                    self.add_wall(f"Wall{axis.upper()}{n}", axis, c, a, b, where + (["outdoors"] if outside else []),
                                  windows_by_line.get((axis, round(c, 4)), []), outside)
                for at in gaps:
                    n += 1
                    where = self.rooms_on(axis, c, at - 0.1, at + 0.1)
                    mid = (LINTEL + H) / 2
                    pos = [c, mid, at] if axis == 'x' else [at, mid, c]
                    size = [T, H - LINTEL, GAP] if axis == 'x' else [GAP, H - LINTEL, T]
                    outside = self.exterior(axis, c, at)
                    self.solids.append({"name": f"Lintel{axis.upper()}{n}", "kind": "wall", "position": r3(pos), "size": r3(size),
                                        "material": self.mat["exterior" if outside else "wall"],
                                        "rooms": where + (["outdoors"] if outside else [])})

    def add_wall(self, name, axis, c, a, b, where, windows, outside):
        H = self.H
        centre = (a + b) / 2
        length = b - a
        pos = [c, H / 2, centre] if axis == 'x' else [centre, H / 2, c]
        size = [T, H, length] if axis == 'x' else [length, H, T]
        wall = {"name": name, "kind": "wall", "position": r3(pos), "size": r3(size),
                "material": self.mat["exterior" if outside else "wall"], "rooms": where}
        openings = []
        for along, width, room, side in windows:
            if not (a + 0.25 + width / 2 < along < b - 0.25 - width / 2):
                continue
            up = WINDOW_SILL + WINDOW_HEIGHT / 2 - H / 2
            openings.append({"at": r3([along - centre, up])[0:2], "size": r3([width, WINDOW_HEIGHT])})
            self.window_dressing(name, axis, c, along, width, room, side)
        if openings:
            wall["openings"] = openings
        self.solids.append(wall)

    def window_dressing(self, wall, axis, c, along, width, room, side):
        """A frosted pane in the middle of the wall (the wall's own collider, kept whole, stops
        walking, shots and sight), a sill on the room side and a frame round the opening."""
        yc = WINDOW_SILL + WINDOW_HEIGHT / 2
        inward = {'S': 1, 'N': -1, 'W': 1, 'E': -1}[side]

        def place(name, across, y, w_along, h, depth, material, rooms, shadows=True):
            if axis == 'x':
                pos, size = [c + across, y, along + 0], [depth, h, w_along]
            else:
                pos, size = [along, y, c + across], [w_along, h, depth]
            self.decor.append({"name": name, "position": r3(pos), "size": r3(size), "material": material,
                               "rooms": rooms, **({} if shadows else {"castShadows": False})})
        base = f"{wall}Window{int(round(along * 10))}"
        place(base + "Pane", 0, yc, width, WINDOW_HEIGHT, 0.03, "frosted", [room, "outdoors"], False)
        place(base + "Sill", inward * (HALF + 0.06), WINDOW_SILL - 0.03, width + 0.2, 0.05, 0.14, self.mat["frame"], [room])
        for k, (dy, h, wa) in enumerate(((WINDOW_HEIGHT / 2 + 0.03, 0.06, width + 0.12), (-WINDOW_HEIGHT / 2 - 0.03, 0.06, width + 0.12))):
            place(f"{base}Frame{k}", 0, yc + dy, wa, h, T + 0.04, self.mat["frame"], [room, "outdoors"])
        for k, s in enumerate((-1, 1)):
            self.decor_frame_side(base + f"Frame{k + 2}", axis, c, along + s * (width / 2 + 0.03), yc, WINDOW_HEIGHT, room)
        # the glazing bar across the middle
        place(base + "Bar", 0, yc, width, 0.035, 0.06, self.mat["frame"], [room, "outdoors"])

    def decor_frame_side(self, name, axis, c, along, y, h, room):
        if axis == 'x':
            pos, size = [c, y, along], [T + 0.04, h, 0.06]
        else:
            pos, size = [along, y, c], [0.06, h, T + 0.04]
        self.decor.append({"name": name, "position": r3(pos), "size": r3(size), "material": self.mat["frame"],
                           "rooms": [room, "outdoors"]})

    # --- doors -----------------------------------------------------------------------------
    def door_geometry(self, d):
        axis, c, at = d["axis"], d["c"], d["at"]
        pos = [c, 0, at] if axis == 'x' else [at, 0, c]
        return pos

    def volumes(self, d):
        axis, c, at = d["axis"], d["c"], d["at"]
        out = []
        for s in (-1, 1):
            a0, a1 = sorted((c + s * VOL_NEAR, c + s * VOL_FAR))
            out.append((at - VOL_ALONG, a0, at + VOL_ALONG, a1) if axis == 'z' else (a0, at - VOL_ALONG, a1, at + VOL_ALONG))
        return out

    def set_points(self, d):
        axis, c, at = d["axis"], d["c"], d["at"]
        for s in (-1, 1):
            pts = []
            for along, across in SET_POINTS:
                p = (at + along, c + s * across) if axis == 'z' else (c + s * across, at + along)
                pts.append(p)
            yield s, pts

    def door_entries(self):
        out = []
        for i, d in enumerate(self.doors):
            pos = self.door_geometry(d)
            e = {"name": d["name"], "position": r3(pos)}
            # Both ways of writing a door: the axis through the doorway, or a root turned 90 degrees.
            if d["axis"] == 'z':
                e.update({"yaw": 180} if d["flip"] else {})
                e["doorAxis"] = "z"
            elif d["turned"]:
                e.update({"yaw": 90, "doorAxis": "z"})
            else:
                e["doorAxis"] = "x"
            e["material"] = "oak"
            out.append(e)
        return out

    def door_frames(self):
        """Drawn only: jambs and a head round each doorway, standing a little proud of the wall."""
        for d in self.doors:
            axis, c, at = d["axis"], d["c"], d["at"]
            rooms = list(d["rooms"]) + ([] if len(d["rooms"]) == 2 else ["outdoors"])
            for k, s in enumerate((-1, 1)):
                along = at + s * GAP / 2
                y = (LINTEL + FRAME_TRIM / 2) / 2
                h = LINTEL + FRAME_TRIM / 2
                pos, size = ([c, y, along], [FRAME_DEPTH, h, FRAME_TRIM]) if axis == 'x' else ([along, y, c], [FRAME_TRIM, h, FRAME_DEPTH])
                self.decor.append({"name": f"{d['name']}Jamb{k}", "position": r3(pos), "size": r3(size),
                                   "material": self.mat["frame"], "rooms": rooms})
            w = GAP + 2 * FRAME_TRIM
            pos, size = ([c, LINTEL, at], [FRAME_DEPTH, FRAME_TRIM, w]) if axis == 'x' else ([at, LINTEL, c], [w, FRAME_TRIM, FRAME_DEPTH])
            self.decor.append({"name": f"{d['name']}Head", "position": r3(pos), "size": r3(size),
                               "material": self.mat["frame"], "rooms": rooms})

    # --- furniture ------------------------------------------------------------------------
    def recipe(self, name):
        if name not in self.recipes:
            with open(f"assets/furniture/{name}.json") as f:
                self.recipes[name] = json.load(f)
        return self.recipes[name]

    def footprint(self, recipe):
        lo = [1e9, 1e9]
        hi = [-1e9, -1e9]
        for p in self.recipe(recipe)["parts"]:
            if not p.get("solid", True):
                continue
            for k, i in ((0, 0), (1, 2)):
                lo[k] = min(lo[k], p["position"][i] - p["size"][i] / 2)
                hi[k] = max(hi[k], p["position"][i] + p["size"][i] / 2)
        return lo, hi

    def place(self, recipe, name, room, x, z, yaw):
        """A recipe at (x, z) turned by yaw (a multiple of 90: +z, its front, to +x at 90)."""
        lo, hi = self.footprint(recipe)
        corners = [(lo[0], lo[1]), (hi[0], hi[1])]
        t = math.radians(yaw)
        pts = [(x + a * math.cos(t) + b * math.sin(t), z - a * math.sin(t) + b * math.cos(t)) for a, b in corners]
        rect = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
        self.furniture.append({"recipe": recipe, "name": name, "position": r3([x, 0, z]), "yaw": yaw, "rooms": [room]})
        self.footprints.append((rect, name, room))

    def against(self, recipe, name, room, side, along, gap=0.03):
        """A recipe with its back to a wall of the room, `along` metres from the room's clear corner
        (west or south end); negative counts from the other end."""
        lo, hi = self.footprint(recipe)
        width, depth = hi[0] - lo[0], hi[1] - lo[1]
        cx0, cz0, cx1, cz1 = self.clear(room)
        if side in 'SN':
            x = cx0 + along + width / 2 if along >= 0 else cx1 + along - width / 2
            z = cz0 + gap - lo[1] if side == 'S' else cz1 - gap + lo[1]
            yaw = 0 if side == 'S' else 180
        else:
            z = cz0 + along + width / 2 if along >= 0 else cz1 + along - width / 2
            x = cx0 + gap - lo[1] if side == 'W' else cx1 - gap + lo[1]
            yaw = 90 if side == 'W' else 270
        self.place(recipe, name, room, x, z, yaw)

    # --- people ---------------------------------------------------------------------------
    def free(self, x, z, rooms, margin=0.6):
        if not any(inside(self.clear(r), x, z, margin) for r in rooms):
            return False
        for rect, _, _ in self.footprints:
            if inside(grow(rect, margin), x, z):
                return False
        # Clear of each door's swing and of the squad's stack-up points.
        for d in self.doors:
            px, _, pz = self.door_geometry(d)
            if math.hypot(x - px, z - pz) < 1.5:
                return False
            for _, pts in self.set_points(d):
                if any(math.hypot(x - a, z - b) < 0.7 for a, b in pts):
                    return False
        return True

    def area(self, name, rooms, enemies, hostages, count, spacing=0.9):
        """`count` points spread over the rooms' free floor, each facing the room's middle."""
        cands = []
        for r in rooms:
            x0, z0, x1, z1 = self.clear(r)
            steps_x, steps_z = int((x1 - x0) / 0.15), int((z1 - z0) / 0.15)
            for i in range(steps_x + 1):
                for j in range(steps_z + 1):
                    x, z = x0 + i * 0.15, z0 + j * 0.15
                    if self.free(x, z, [r]):
                        cands.append((round(x, 2), round(z, 2), r))
        assert cands, name
        taken = []
        # farthest-point spread, starting from the point nearest the first room's middle
        x0, z0, x1, z1 = self.clear(rooms[0])
        first = min(cands, key=lambda p: (p[0] - (x0 + x1) / 2) ** 2 + (p[1] - (z0 + z1) / 2) ** 2)
        taken.append(first)
        while len(taken) < count:
            best = max(cands, key=lambda p: min((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for q in taken))
            dist = min(math.hypot(best[0] - q[0], best[1] - q[1]) for q in taken)
            assert dist >= spacing - 1e-6, (name, len(taken), dist)
            taken.append(best)
        points = []
        for x, z, r in taken:
            cx0, cz0, cx1, cz1 = self.clear(r)
            mx, mz = (cx0 + cx1) / 2, (cz0 + cz1) / 2
            yaw = math.degrees(math.atan2(mx - x, mz - z)) if math.hypot(mx - x, mz - z) > 0.3 else 0.0
            points.append({"position": r3([x, 0, z]), "yaw": round((yaw + 360) % 360, 1)})
        self.areas.append({"name": name, "points": points, "noOfEnemies": enemies, "noOfHostages": hostages})

    def bomb(self, x, z, room):
        """The free spot of the room nearest (x, z), on a 0.1 m grid."""
        x0, z0, x1, z1 = self.clear(room)
        spots = [(x0 + i * 0.1, z0 + j * 0.1) for i in range(int((x1 - x0) / 0.1) + 1) for j in range(int((z1 - z0) / 0.1) + 1)]
        spots = [p for p in spots if self.free(p[0], p[1], [room], 0.5)]
        assert spots, ("bomb", room)
        bx, bz = min(spots, key=lambda p: math.hypot(p[0] - x, p[1] - z))
        self.bombs.append(r3([round(bx, 2), 0, round(bz, 2)]))

    # --- checks ---------------------------------------------------------------------------
    def check(self):
        problems = []
        vols = [(d["name"], v) for d in self.doors for v in self.volumes(d)]
        for i in range(len(vols)):
            for j in range(i + 1, len(vols)):
                if vols[i][0] != vols[j][0] and overlaps(vols[i][1], vols[j][1]):
                    problems.append(f"volumes of {vols[i][0]} and {vols[j][0]} overlap")
        for d in self.doors:
            for s, pts in self.set_points(d):
                for x, z in pts:
                    ok = any(inside(self.clear(r), x, z, WALL_MARGIN) for r in d["rooms"]) or \
                        (len(d["rooms"]) == 1 and not any(inside(self.rooms[r], x, z) for r in self.rooms))
                    if not ok:
                        problems.append(f"{d['name']}: set point {x:.2f} {z:.2f} off its room's floor")
                    for rect, n, _ in self.footprints:
                        if inside(grow(rect, FURNITURE_MARGIN), x, z):
                            problems.append(f"{d['name']}: set point {x:.2f} {z:.2f} under {n}")
        for rect, n, room in self.footprints:
            c = self.clear(room)
            if not (rect[0] >= c[0] - 1e-6 and rect[1] >= c[1] - 1e-6 and rect[2] <= c[2] + 1e-6 and rect[3] <= c[3] + 1e-6):
                problems.append(f"{n} sticks out of {room}")
            for d in self.doors:
                px, _, pz = self.door_geometry(d)
                if overlaps(rect, (px - 1.3, pz - 1.3, px + 1.3, pz + 1.3)):
                    problems.append(f"{n} stands in {d['name']}'s swing")
        for a in self.areas:
            if len(a["points"]) < a["noOfEnemies"] + a["noOfHostages"]:
                problems.append(f"area {a['name']} too small")
        if problems:
            raise SystemExit("\n".join(problems))

    # --- files ----------------------------------------------------------------------------
    def plan(self, step=0.2):
        """A text map for placing furniture: '#' walls, 'o' a door's keep-clear, 'F' furniture."""
        xs = [r[0] for r in self.rooms.values()] + [r[2] for r in self.rooms.values()]
        zs = [r[1] for r in self.rooms.values()] + [r[3] for r in self.rooms.values()]
        rows = []
        z = max(zs)
        while z >= min(zs) - 1e-6:
            row = ""
            x = min(xs)
            while x <= max(xs) + 1e-6:
                ch = "#"
                if any(inside(self.clear(r), x, z) for r in self.rooms):
                    ch = "."
                    for d in self.doors:
                        px, _, pz = self.door_geometry(d)
                        near = abs(x - px) < 1.3 and abs(z - pz) < 1.3
                        if near or any(math.hypot(x - a, z - b) < FURNITURE_MARGIN for _, pts in self.set_points(d) for a, b in pts):
                            ch = "o"
                    for rect, _, _ in self.footprints:
                        if inside(rect, x, z):
                            ch = "F"
                row += ch
                x += step
            rows.append(f"{z:5.1f} {row}")
            z -= step
        print("\n".join(rows))

    def write(self, level_extra, out_dir="assets/levels"):
        self.build_walls()
        self.door_frames()
        self.check()
        H = self.H
        floors = []
        for n, (x0, z0, x1, z1) in self.rooms.items():
            floors.append({"name": f"Floor{n}", "kind": "floor", "position": r3([(x0 + x1) / 2, -0.25, (z0 + z1) / 2]),
                           "size": r3([x1 - x0, 0.5, z1 - z0]), "material": self.floor_material[n], "rooms": [n]})
            self.decor.append({"name": f"Ceiling{n}", "position": r3([(x0 + x1) / 2, H + 0.05, (z0 + z1) / 2]),
                               "size": r3([x1 - x0, 0.1, z1 - z0]), "material": self.mat["ceiling"], "rooms": [n]})
        for name, rect, material in self.outdoor_floors:
            x0, z0, x1, z1 = rect
            floors.append({"name": name, "kind": "floor", "position": r3([(x0 + x1) / 2, -0.25, (z0 + z1) / 2]),
                           "size": r3([x1 - x0, 0.5, z1 - z0]), "material": material, "rooms": ["outdoors"]})
        level = {"name": self.name, "materials": "materials.json", "rooms": list(self.rooms),
                 "solids": floors + self.solids + self.outdoor_solids, **level_extra,
                 "playerStart": {"position": r3(self.start[0]), "yaw": self.start[1]},
                 "decor": self.decor, "lamps": self.lamps, "furniture": self.furniture}
        base = os.path.join(out_dir, self.name.lower())
        with open(base + ".json", "w") as f:
            json.dump(level, f, indent=1)
        with open(base + "-doors.json", "w") as f:
            json.dump({"replaces": [], "solids": [], "doors": self.door_entries()}, f, indent=1)
        with open(base + "-areas.json", "w") as f:
            json.dump({"areas": self.areas}, f, indent=1)
        with open(base + "-bomb.json", "w") as f:
            # Only a bomb mission reads it, and a bomb mission needs its bomb.
            json.dump({"bombMode": True, "bomb": "prefabs/bomb.json", "points": self.bombs}, f, indent=1)
        print(f"{self.name}: {len(self.rooms)} rooms, {len(self.doors)} doors, {len(self.areas)} areas, "
              f"{len(self.bombs)} bomb points, {len(self.furniture)} pieces of furniture, "
              f"{len(level['solids'])} solids, {len(self.decor)} decor, {len(self.lamps)} lamps")
