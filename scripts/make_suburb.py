#!/usr/bin/env python3
"""Writes the suburb house (the suburb missions): a 16 x 12 m bungalow, eight rooms and ten doors,
in a fenced yard; four spawn areas and four bomb points. Run from the source root; the files it
writes (assets/levels/suburb*.json) are checked in.

    z=12 +--------+---------+---------+-------+----d----+
         | Bed1   d Landing | Bed2    d Bath  | Garage  |
         |        |         d         |       |         |
    z=6  +---d----+---------+---------+-------+----d----+
         |  Living     d   Hall     d   Kitchen         d back door
         |             |            |                   |
    z=0  +-------------+------d-----+-------------------+
    x=0             5.2   front door, start  10.2               16
"""
import sys

sys.path.insert(0, "scripts")
from house_plan import House  # noqa: E402

h = House("Suburb", 2.7, {"wall": "plaster", "exterior": "render", "ceiling": "ceiling", "frame": "window_frame"})

h.room("Living", (0, 0, 5.2, 6), "wood_floor")
h.room("Hall", (5.2, 0, 10.2, 6), "wood_floor")
h.room("Kitchen", (10.2, 0, 16, 6), "tiles")
h.room("Bed1", (0, 6, 3.6, 12), "rug")
h.room("Landing", (3.6, 6, 6.2, 12), "wood_floor")
h.room("Bed2", (6.2, 6, 10.0, 12), "rug")
h.room("Bath", (10.0, 6, 12.6, 12), "tiles")
h.room("Garage", (12.6, 6, 16, 12), "concrete")

# Door positions keep every pair of doors' side volumes apart: the doors of a room sit near
# different corners, so each one's reach misses the others'.
h.door("FrontDoor", "Hall", None, 8.6)
h.door("HallLiving", "Hall", "Living", 4.4, turned=True)
h.door("HallKitchen", "Hall", "Kitchen", 4.4)
h.door("LivingBed1", "Living", "Bed1", 1.6, yaw_flip=True)
h.door("Bed1Landing", "Bed1", "Landing", 10.4, turned=True)
h.door("LandingBed2", "Landing", "Bed2", 7.6)
h.door("Bed2Bath", "Bed2", "Bath", 10.4, turned=True)
h.door("KitchenGarage", "Kitchen", "Garage", 14.2)
h.door("GarageYard", "Garage", None, 14.2, side="N")
h.door("BackDoor", "Kitchen", None, 1.6, turned=True)

# Windows on the outer walls (along: the wall's x or z).
for room, side, along in (("Living", "S", 2.4), ("Living", "W", 2.6), ("Hall", "S", 6.4), ("Kitchen", "S", 13.0),
                          ("Kitchen", "E", 4.2), ("Bed1", "W", 7.2), ("Bed1", "N", 1.8), ("Landing", "N", 4.9),
                          ("Bed2", "N", 8.4), ("Bath", "N", 11.3), ("Garage", "E", 9.0)):
    h.window(room, side, along, 1.1 if room in ("Bath", "Landing") else 1.3)

# Furniture, backs to the walls, clear of the doors' swings and the squad's stack-up points.
h.against("sofa", "Sofa", "Living", "W", 0.5)
h.place("coffee_table", "CoffeeTable", "Living", 1.85, 1.6, 90)
h.against("tv_stand", "TvStand", "Living", "E", 1.2)
h.against("armchair", "Armchair", "Living", "S", 2.45)
h.against("bookshelf", "Bookshelf", "Living", "S", -0.1)
h.place("dining_table", "DiningTable", "Hall", 6.25, 1.3, 0)
h.place("chair", "ChairWest", "Hall", 5.75, 2.05, 180)
h.place("chair", "ChairEast", "Hall", 6.75, 2.05, 180)
h.place("chair", "ChairSouth", "Hall", 6.25, 0.55, 0)
h.against("plant", "HallPlant", "Hall", "W", 2.35)
h.against("counter", "Counter", "Kitchen", "S", 0.0)
h.against("stove", "Stove", "Kitchen", "S", 2.45)
h.against("fridge", "Fridge", "Kitchen", "W", 0.75)
h.against("single_bed", "BedBed1", "Bed1", "N", 0.0)
h.against("wardrobe", "WardrobeBed1", "Bed1", "W", 2.3)
h.against("single_bed", "BedBed2", "Bed2", "N", 0.05)
h.against("wardrobe", "WardrobeBed2", "Bed2", "E", 0.2)
h.against("bathtub", "Bathtub", "Bath", "S", 0.1)
h.against("toilet", "Toilet", "Bath", "E", 1.2)
h.against("basin", "Basin", "Bath", "W", 1.3)

# The fenced yard: grass round the house, a path to the front door, a fence the player cannot
# climb (1.8 m) out of reach of every door's volumes.
YARD = (-7, -8, 23, 18)
FENCE = 1.8
x0, z0, x1, z1 = YARD
for name, rect in (("LawnSouth", (x0, z0, x1, 0)), ("LawnNorth", (x0, 12, x1, z1)), ("LawnWest", (x0, 0, 0, 12)),
                   ("LawnEast", (16, 0, x1, 12))):
    h.outdoor_floors.append((name, rect, "grass"))
for name, pos, size in (("FenceSouth", [(x0 + x1) / 2, FENCE / 2, z0], [x1 - x0 + 0.1, FENCE, 0.1]),
                        ("FenceNorth", [(x0 + x1) / 2, FENCE / 2, z1], [x1 - x0 + 0.1, FENCE, 0.1]),
                        ("FenceWest", [x0, FENCE / 2, (z0 + z1) / 2], [0.1, FENCE, z1 - z0 + 0.1]),
                        ("FenceEast", [x1, FENCE / 2, (z0 + z1) / 2], [0.1, FENCE, z1 - z0 + 0.1])):
    h.outdoor_solids.append({"name": name, "kind": "wall", "position": pos, "size": size, "material": "fence",
                             "rooms": ["outdoors"]})
h.decor.append({"name": "FrontPath", "position": [8.6, 0.006, -4.0], "size": [1.4, 0.012, 8.0], "material": "paving",
                "rooms": ["outdoors"], "castShadows": False})
h.decor.append({"name": "Driveway", "position": [14.2, 0.006, 15.0], "size": [3.0, 0.012, 6.0], "material": "paving",
                "rooms": ["outdoors"], "castShadows": False})
for i, (x, z) in enumerate(((-4.5, -5.5), (3.0, -6.0), (20.5, 15.5), (-4.0, 15.0))):
    h.decor.append({"name": f"Shrub{i}", "shape": "sphere", "position": [x, 0.6, z], "size": [1.6, 1.2, 1.6],
                    "material": "leaves", "rooms": ["outdoors"]})

# A lamp in every room, in its middle under the ceiling.
for name, (rx0, rz0, rx1, rz1) in h.rooms.items():
    reach = max(rx1 - rx0, rz1 - rz0) * 0.85 + 1.5
    h.lamps.append({"name": f"Lamp{name}", "position": [round((rx0 + rx1) / 2, 3), 2.35, round((rz0 + rz1) / 2, 3)],
                    "color": [1, 0.87, 0.68], "intensity": 1.15, "range": round(reach, 2), "rooms": [name],
                    "fitting": {"material": "lamp", "size": 0.28}})

# The hostage mission's numbers (six suspects, four civilians); the missions set their own.
h.area("LivingRoom", ["Living", "Hall"], 2, 1, 7)
h.area("Kitchen", ["Kitchen"], 1, 1, 6)
h.area("Bedrooms", ["Bed1", "Bed2", "Bath"], 2, 1, 7)
h.area("Garage", ["Garage"], 1, 1, 6)

h.bomb(2.6, 1.0, "Living")
h.bomb(11.4, 1.3, "Kitchen")
h.bomb(9.2, 11.3, "Bed2")
h.bomb(14.2, 10.6, "Garage")

# Outside, by the front door, facing it: the closed doors and the walls hide it from every room.
h.start = ([8.6, 0, -3.4], 0)
if "--plan" in sys.argv:
    h.plan()
    sys.exit()
h.write({"sun": {"rotation": [32, 205, 0], "color": [1, 0.95, 0.86], "intensity": 1.1},
         "effects": {"vignette": {"enabled": True, "intensity": 0, "smoothness": 0.4, "color": [0.45, 0, 0]},
                     "colorGrading": {"enabled": False}, "grain": {"enabled": False}},
         "ambient": {"sky": [0.38, 0.4, 0.45], "ground": [0.3, 0.28, 0.25]}})
