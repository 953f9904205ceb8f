#!/usr/bin/env python3
"""Writes the hospital (the hospital missions): a 40 x 18 m ward wing, a reception, a corridor and
eleven rooms joined by fourteen doors, on paved grounds inside a wall; six spawn areas and five
bomb points. Run from the source root; the files it writes (assets/levels/hospital*.json) are
checked in.

    z=18 +-----------+--------+--------+-------+--------+----------------------------+
         |           | Office1| Office2| Staff |Pharmacy|        WardEast            |
         |           d        d        |       |        |                            |
    z=10.6           +---d----+---d----+--d----+---d----+--------d-------------------+
    entrance d  Reception  d  corridor                                                |
    z=7.4            +------d-+---d----+-------+---d----+-------d--------------------+
         |           d WardWest  | Scrub d  Theatre    |  Stores   |  Sluice          |
    z=0  +-----------+-----------+-------+-------------+-----------+------------------+
    x=0              8           15     19            27          33                 40
"""
import sys

sys.path.insert(0, "scripts")
from house_plan import House  # noqa: E402

h = House("Hospital", 3.0, {"wall": "paint", "exterior": "render", "ceiling": "ceiling", "frame": "window_frame"})

h.room("Reception", (0, 0, 8, 18), "linoleum")
h.room("Corridor", (8, 7.4, 40, 10.6), "linoleum")
h.room("WardWest", (8, 0, 15, 7.4), "linoleum")
h.room("Scrub", (15, 0, 19, 7.4), "tiles")
h.room("Theatre", (19, 0, 27, 7.4), "tiles")
h.room("Stores", (27, 0, 33, 7.4), "concrete")
h.room("Sluice", (33, 0, 40, 7.4), "tiles")
h.room("Office1", (8, 10.6, 12.5, 18), "rug")
h.room("Office2", (12.5, 10.6, 17, 18), "rug")
h.room("Staff", (17, 10.6, 22, 18), "linoleum")
h.room("Pharmacy", (22, 10.6, 26.5, 18), "linoleum")
h.room("WardEast", (26.5, 10.6, 40, 18), "linoleum")

# The corridor's doors stand at least 2.45 m apart along it, whichever side they open on, so
# their volumes (each reaching across the corridor) never meet.
h.door("Entrance", "Reception", None, 9.0)
h.door("ReceptionCorridor", "Reception", "Corridor", 9.0, turned=True)
h.door("ReceptionWardWest", "Reception", "WardWest", 3.0)
h.door("ReceptionOffice1", "Reception", "Office1", 12.4, turned=True)
h.door("Office1Office2", "Office1", "Office2", 15.0)
h.door("CorridorWardWest", "Corridor", "WardWest", 12.0)
h.door("CorridorOffice2", "Corridor", "Office2", 14.5, yaw_flip=True)
h.door("CorridorScrub", "Corridor", "Scrub", 17.0)
h.door("ScrubTheatre", "Scrub", "Theatre", 3.0, turned=True)
h.door("CorridorStaff", "Corridor", "Staff", 19.5, yaw_flip=True)
h.door("CorridorPharmacy", "Corridor", "Pharmacy", 24.0)
h.door("CorridorStores", "Corridor", "Stores", 29.0, yaw_flip=True)
h.door("CorridorWardEast", "Corridor", "WardEast", 31.5)
h.door("CorridorSluice", "Corridor", "Sluice", 34.6, yaw_flip=True)

for room, side, along in (("Reception", "W", 3.5), ("Reception", "W", 14.5), ("Reception", "S", 4.0),
                          ("Reception", "N", 4.0), ("WardWest", "S", 10.0), ("WardWest", "S", 13.0),
                          ("Scrub", "S", 17.0), ("Theatre", "S", 21.5), ("Theatre", "S", 24.5), ("Stores", "S", 31.9),
                          ("Sluice", "S", 36.5), ("Sluice", "E", 3.7), ("Office1", "N", 10.2), ("Office2", "N", 14.7),
                          ("Staff", "N", 19.5), ("Pharmacy", "N", 24.2), ("WardEast", "N", 29.5),
                          ("WardEast", "N", 33.2), ("WardEast", "N", 36.9), ("WardEast", "E", 14.3)):
    h.window(room, side, along, 1.4)

# Reception: the desk, benches for the waiting, plants.
h.place("reception_desk", "ReceptionDesk", "Reception", 4.2, 15.2, 0)
h.against("filing_cabinet", "ReceptionFiles", "Reception", "N", 2.4)
h.against("office_chair", "ReceptionChair", "Reception", "N", 1.4, gap=0.9)
h.against("waiting_bench", "BenchSouth", "Reception", "W", 2.6)
h.against("waiting_bench", "BenchNorth", "Reception", "W", 12.6)
h.against("waiting_bench", "BenchMiddle", "Reception", "S", 2.0)
h.against("plant", "PlantSouth", "Reception", "S", 0.1)
h.against("plant", "PlantNorth", "Reception", "N", 0.1)
# The wards: beds heads to the outer wall, screens and cabinets between them.
for i, x in enumerate((10.9, 12.35, 13.8)):
    h.place("ward_bed", f"WardWestBed{i}", "WardWest", x, 1.15, 0)
h.place("ward_bed", "WardWestBed3", "WardWest", 9.4, 6.25, 180)
h.place("ward_bed", "WardWestBed4", "WardWest", 14.35, 6.25, 180)
h.place("privacy_screen", "WardWestScreen", "WardWest", 11.625, 2.9, 0)
h.against("cabinet", "WardWestCabinet", "WardWest", "E", 2.7)
for i, x in enumerate((27.2, 28.6, 33.3, 34.7, 36.1, 37.5, 38.9)):
    h.place("ward_bed", f"WardEastBed{i}", "WardEast", x, 16.85, 180)
h.place("privacy_screen", "WardEastScreen0", "WardEast", 35.4, 15.2, 0)
h.place("privacy_screen", "WardEastScreen1", "WardEast", 28.0, 15.2, 0)
h.against("cabinet", "WardEastCabinet0", "WardEast", "E", 0.2)
h.against("trolley", "WardEastTrolley", "WardEast", "S", -0.6)
# Scrub room and theatre.
h.against("sink_unit", "ScrubSink", "Scrub", "W", 0.6)
h.against("cabinet", "ScrubCabinet", "Scrub", "S", 0.2)
h.place("operating_table", "OperatingTable", "Theatre", 23.6, 3.7, 90)
h.place("trolley", "TheatreTrolley", "Theatre", 23.6, 5.5, 0)
h.against("cabinet", "TheatreCabinet0", "Theatre", "E", 1.0)
h.against("cabinet", "TheatreCabinet1", "Theatre", "E", 2.1)
h.against("sink_unit", "TheatreSink", "Theatre", "N", 2.6)
# Stores, sluice, pharmacy.
for i, along in enumerate((0.1, 1.95)):
    h.against("shelving", f"StoresShelf{i}", "Stores", "S", along)
h.against("shelving", "StoresShelf2", "Stores", "E", 0.4)
h.against("crates", "StoresCrates", "Stores", "W", 3.2)
h.against("sink_unit", "SluiceSink", "Sluice", "S", 0.3)
h.against("shelving", "SluiceShelf", "Sluice", "E", 0.2)
h.against("trolley", "SluiceTrolley", "Sluice", "S", 3.6)
h.against("shelving", "PharmacyShelf0", "Pharmacy", "N", 0.1)
h.against("shelving", "PharmacyShelf1", "Pharmacy", "N", 2.3)
h.against("counter", "PharmacyCounter", "Pharmacy", "W", 3.4)
# Offices and the staff room.
h.against("desk", "Office1Desk", "Office1", "N", 0.3)
h.place("office_chair", "Office1Chair", "Office1", 9.0, 16.5, 180)
h.against("filing_cabinet", "Office1Files", "Office1", "W", -0.1)
h.against("desk", "Office2Desk", "Office2", "E", -0.3)
h.against("bookshelf", "Office2Shelf", "Office2", "N", -0.2)
h.against("filing_cabinet", "Office2Files", "Office2", "W", -0.1)
h.place("dining_table", "StaffTable", "Staff", 19.5, 14.4, 90)
h.place("chair", "StaffChairWest", "Staff", 18.8, 14.4, 90)
h.place("chair", "StaffChairEast", "Staff", 20.2, 14.4, 270)
h.against("sofa", "StaffSofa", "Staff", "N", 0.2)
h.against("counter", "StaffCounter", "Staff", "E", -0.2)
h.against("fridge", "StaffFridge", "Staff", "W", 1.2)

# Paved grounds inside a wall the player cannot climb, far from every door.
GROUNDS = (-8, -6, 48, 24)
WALL_H = 2.2
x0, z0, x1, z1 = GROUNDS
for name, rect in (("GroundsSouth", (x0, z0, x1, 0)), ("GroundsNorth", (x0, 18, x1, z1)), ("GroundsWest", (x0, 0, 0, 18)),
                   ("GroundsEast", (40, 0, x1, 18))):
    h.outdoor_floors.append((name, rect, "paving"))
for name, pos, size in (("BoundarySouth", [(x0 + x1) / 2, WALL_H / 2, z0], [x1 - x0 + 0.3, WALL_H, 0.3]),
                        ("BoundaryNorth", [(x0 + x1) / 2, WALL_H / 2, z1], [x1 - x0 + 0.3, WALL_H, 0.3]),
                        ("BoundaryWest", [x0, WALL_H / 2, (z0 + z1) / 2], [0.3, WALL_H, z1 - z0 + 0.3]),
                        ("BoundaryEast", [x1, WALL_H / 2, (z0 + z1) / 2], [0.3, WALL_H, z1 - z0 + 0.3])):
    h.outdoor_solids.append({"name": name, "kind": "wall", "position": pos, "size": size, "material": "concrete",
                             "rooms": ["outdoors"]})
for i, (x, z) in enumerate(((-6, -4), (-6, 22), (20, -4.5), (20, 22.5), (46, -4), (46, 22))):
    h.decor.append({"name": f"Hedge{i}", "shape": "sphere", "position": [x, 0.7, z], "size": [2.2, 1.4, 1.4],
                    "material": "leaves", "rooms": ["outdoors"]})
h.decor.append({"name": "EntranceCanopy", "position": [-1.2, 2.9, 9.0], "size": [2.4, 0.12, 3.2], "material": "render",
                "rooms": ["outdoors"]})

# Cool white lamps: one in each small room, more along the corridor and in the big rooms.
def lamp(name, room, x, z, reach, intensity=1.15, color=(0.92, 0.96, 1.0)):
    h.lamps.append({"name": name, "position": [round(x, 3), 2.62, round(z, 3)], "color": list(color),
                    "intensity": intensity, "range": round(reach, 2), "rooms": [room],
                    "fitting": {"material": "lamp", "size": 0.3}})


for name, (rx0, rz0, rx1, rz1) in h.rooms.items():
    if name in ("Corridor", "WardEast", "Reception"):
        continue
    lamp(f"Lamp{name}", name, (rx0 + rx1) / 2, (rz0 + rz1) / 2, max(rx1 - rx0, rz1 - rz0) * 0.85 + 1.5,
         1.6 if name == "Theatre" else 1.15)
for i, x in enumerate((11.0, 17.5, 24.0, 30.5, 37.0)):
    lamp(f"LampCorridor{i}", "Corridor", x, 9.0, 6.0, 1.0)
for i, x in enumerate((29.9, 36.6)):
    lamp(f"LampWardEast{i}", "WardEast", x, 14.3, 8.0)
for i, z in enumerate((4.5, 13.5)):
    lamp(f"LampReception{i}", "Reception", 4.0, z, 9.0)

# The hostage mission's numbers (eight suspects, four civilians); the missions set their own.
h.area("Reception", ["Reception"], 1, 0, 6)
h.area("WardEast", ["WardEast"], 2, 1, 6)
h.area("WardWest", ["WardWest"], 1, 1, 6)
h.area("Theatre", ["Theatre", "Scrub"], 2, 1, 6)
h.area("Offices", ["Office1", "Office2", "Staff"], 1, 1, 6)
h.area("Stores", ["Stores", "Sluice", "Pharmacy"], 1, 0, 6)

h.bomb(22.0, 5.0, "Theatre")
h.bomb(38.0, 12.0, "WardEast")
h.bomb(31.0, 3.0, "Stores")
h.bomb(25.0, 16.0, "Pharmacy")
h.bomb(15.5, 16.5, "Office2")

# Outside the entrance, facing it.
h.start = ([-3.2, 0, 9.0], 90)
if "--plan" in sys.argv:
    h.plan()
    sys.exit()
h.write({"sun": {"rotation": [30, 160, 0], "color": [1, 0.96, 0.9], "intensity": 1.1},
         "effects": {"vignette": {"enabled": True, "intensity": 0, "smoothness": 0.4, "color": [0.45, 0, 0]},
                     "colorGrading": {"enabled": False}, "grain": {"enabled": False}},
         "ambient": {"sky": [0.4, 0.42, 0.46], "ground": [0.32, 0.31, 0.3]}})
