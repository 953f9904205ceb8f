/*
 * Loads each level and tests the built scene for faults in doors, navigation mesh, placed points
 * and weapon choices, giving one text line per fault. CheckAll makes an engine per level, loads
 * the scene and calls Run, which hands the work to a Checker. The Checker gathers the doors first,
 * tests each one, then the level as a whole; the points have to be placed in mesh regions before
 * reachability is judged. Doors is separate: it tests side volumes from layout data alone, with no
 * scene loaded. Both routes share the box and overlap helpers.
 */
#include "content/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>

#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "content/LoadoutScene.h"
#include "content/NavRegions.h"
#include "foundation/Tags.h"
#include "foundation/Weapon.h"
#include "interaction/DoorMain.h"
#include "interaction/DoorOpen.h"
#include "interaction/DoorPeek.h"
#include "interaction/HandleInteraction.h"
#include "perception/VisionSensor.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "suspects/EnemyAI.h"

namespace content {

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// Two decimals, so distances in messages read as centimetres. snprintf cuts a value too long for
// the buffer instead of running past it.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

std::string At(Vector3 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")"; }

// A box in the world as its eight corners (bit 0 of the index is +x, bit 1 +y, bit 2 +z) and
// its three edge directions.
struct Box {
    // Overlap relies on axes having unit length, since its tolerance is a distance in metres.
    std::array<Vector3, 8> corners;
    std::array<Vector3, 3> axes;
};

// Only the corners pass through toWorld, and the axes are taken from the results, so any rotation
// or scale in the mapping is included. With centre 0 and size (2, 1, 4), corner 5 is toWorld(1,
// -0.5, 2).
Box MakeBox(const std::function<Vector3(Vector3)>& toWorld, Vector3 center, Vector3 size) {
    Box box;
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        box.corners[static_cast<size_t>(i)] = toWorld(center + Vector3::Scale(size, sign));
    }
    // Corners 1, 2 and 4 each differ from corner 0 in a single bit, so these differences are the
    // x, y and z edges.
    box.axes = {Vector3::Normalize(box.corners[1] - box.corners[0]), Vector3::Normalize(box.corners[2] - box.corners[0]),
                Vector3::Normalize(box.corners[4] - box.corners[0])};
    return box;
}

// A collider's centre and size are in its own space; TransformPoint adds the object's placement
// and its parents'.
Box WorldBox(const BoxCollider& c) {
    const Transform& t = c.transform();
    return MakeBox([&t](Vector3 p) { return t.TransformPoint(p); }, c.center, c.size);
}

// Separating axes: boxes that only touch do not overlap.
bool Overlap(const Box& a, const Box& b) {
    // Two boxes are apart exactly when some axis separates their shadows. The candidates are three
    // face directions from each box and the nine cross products of their edges, at most fifteen.
    std::vector<Vector3> axes(a.axes.begin(), a.axes.end());
    axes.insert(axes.end(), b.axes.begin(), b.axes.end());
    for (const Vector3 u : a.axes)
        for (const Vector3 v : b.axes) {
            const Vector3 c = Vector3::Cross(u, v);
            // Parallel edges give a cross product near zero, which has no usable direction. The
            // face directions already cover that case.
            if (c.magnitude() > 1e-4f) axes.push_back(Vector3::Normalize(c));
        }
    for (const Vector3 axis : axes) {
        float aMin = INFINITY, aMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
        for (const Vector3 p : a.corners) {
            aMin = std::fmin(aMin, Vector3::Dot(axis, p));
            aMax = std::fmax(aMax, Vector3::Dot(axis, p));
        }
        for (const Vector3 p : b.corners) {
            bMin = std::fmin(bMin, Vector3::Dot(axis, p));
            bMax = std::fmax(bMax, Vector3::Dot(axis, p));
        }
        // The tolerance of 0.1 mm keeps rounding from turning contact into overlap: a ending at
        // 1.0 and b starting at 0.99995 still count as apart.
        if (aMax <= bMin + 1e-4f || bMax <= aMin + 1e-4f) return false;
    }
    return true;
}

// Whether a point stands within an upright box's footprint (its height left aside: characters'
// capsules reach the side volumes, which float clear of the floor).
bool InFootprint(const BoxCollider& c, Vector3 world) {
    // Testing in the box's own space handles a turned door without extra work. Points exactly on
    // the edge count as inside.
    const Vector3 local = c.transform().InverseTransformPoint(world) - c.center;
    return std::abs(local.x) <= c.size.x * 0.5f && std::abs(local.z) <= c.size.z * 0.5f;
}

// Recurses up to the root and joins names on the way back, as in "Door/Hinge/Leaf", so a message
// points at one object among many with the same name.
std::string PathOf(const Transform& t) {
    return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

// Characters stand where they were placed; the checks are about the house, not its people.
bool IsCharacter(const platform::Collider& c) {
    // Starts at the collider and climbs to the root, so a limb or a carried weapon counts as part
    // of its character. Anything under a Rigidbody is passed over too.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.GetComponent<platform::NavMeshAgent>() || o.GetComponent<platform::CharacterController>() ||
            o.GetComponent<platform::Rigidbody>())
            return true;
    }
    return false;
}

// The first collider along a segment that is not a character's.
const platform::Collider* FirstHit(Vector3 from, Vector3 to, uint32_t mask, bool skipTriggers = false) {
    // Room for 32 hits without allocating. All hits are collected, not just one, because a
    // character in front has to be skipped to see what stands behind. The loop returns the
    // earliest entry that qualifies, so it depends on hits being listed nearest first.
    std::array<platform::RaycastHit, 32> hits;
    const Vector3 d = to - from;
    const int n = platform::Physics::RaycastAll(from, Vector3::Normalize(d), hits.data(), static_cast<int>(hits.size()),
                                                d.magnitude(), mask);
    for (int i = 0; i < n; ++i) {
        const platform::Collider* c = hits[static_cast<size_t>(i)].collider;
        if (!c || IsCharacter(*c)) continue;
        if (skipTriggers && c->isTrigger) continue;
        return c;
    }
    return nullptr;
}

// The label goes into messages and is kept as a plain pointer, so it has to be a string literal.
struct Mask {
    const char* what;
    uint32_t layers;
};

// The rays a doorway must let through: the player's look and shots, the suspects' shots, and
// every sensor's sight lines (both of its masks).
std::vector<Mask> RayMasks(platform::Engine& engine) {
    std::vector<Mask> masks;
    // An empty mask can hit nothing and is dropped. Equal masks are kept once under the first
    // label, which saves casting the same rays again for every suspect in the level.
    auto add = [&](const char* what, uint32_t layers) {
        if (layers == 0) return;
        for (const Mask& m : masks)
            if (m.layers == layers) return;
        masks.push_back({what, layers});
    };
    for (const auto& object : engine.objects()) {
        if (const HandleInteraction* look = object->GetComponent<HandleInteraction>()) add("look ray", look->mask);
        if (const Player* player = object->GetComponent<Player>()) add("shot", player->shootableMask);
        if (const EnemyAI* suspect = object->GetComponent<EnemyAI>()) {
            add("shot", suspect->shootableMask);
            add("sight line", suspect->obstructionMask);
        }
        if (const VisionSensor* sensor = object->GetComponent<VisionSensor>()) {
            add("sight line", sensor->obstructionMask);
            add("sight line", sensor->obstructionMask2);
        }
    }
    return masks;
}

// Everything the checks need from one door, collected once. The pointers belong to the scene, so a
// Door is valid only while its engine and objects live.
struct Door {
    GameObject* root = nullptr;
    DoorMain* main = nullptr;
    std::string key;
    std::vector<BoxCollider*> positive;
    std::vector<BoxCollider*> negative;
    std::vector<PositionHolder*> sets;
    std::vector<EntryController*> entries;
    std::vector<platform::NavMeshLink*> links;
    Vector3 normal;

    // The sign of the offset along the normal decides the side. With normal (0, 0, 1) and the door
    // at z 5, a point at z 6 gives 1 and is true; a point exactly in the door's plane is false.
    bool Side(Vector3 p) const { return Vector3::Dot(normal, p - root->transform().position()) > 0.0f; }
};

Door Gather(GameObject& root, DoorMain& main, int index) {
    Door d;
    d.root = &root;
    d.main = &main;
    d.key = "doors[" + std::to_string(index) + "]";
    std::vector<BoxCollider*> boxes;
    root.GetComponentsInChildren(boxes, true);
    // Only triggers are taken, so a solid box with one of these tags is not mistaken for a side
    // volume. The lists may end up with any length; CheckPieces judges that.
    for (BoxCollider* b : boxes) {
        if (!b->isTrigger) continue;
        if (b->gameObject().CompareTag(Tags::Positive)) d.positive.push_back(b);
        if (b->gameObject().CompareTag(Tags::Negative)) d.negative.push_back(b);
    }
    root.GetComponentsInChildren(d.sets, true);
    root.GetComponentsInChildren(d.entries, true);
    // A disabled link is not baked: the doorway has none.
    root.GetComponentsInChildren(d.links, true);
    std::erase_if(d.links, [](const platform::NavMeshLink* link) { return !link->enabled(); });
    const Transform& t = root.transform();
    // doorAxis names the local axis that crosses the doorway; the transform turns it into a world
    // direction for Side.
    d.normal = main.doorAxis == DoorAxis::x ? t.right() : main.doorAxis == DoorAxis::y ? t.up() : t.forward();
    return d;
}

// The leaf's solid box: the collider under the hinge that is no trigger.
const BoxCollider* Leaf(const Door& d) {
    // Gives null both when the door has no hinge and when nothing solid hangs from it, so a result
    // also proves that the hinge exists.
    const Transform* hinge = d.main->door.get();
    if (!hinge) return nullptr;
    std::vector<BoxCollider*> boxes;
    hinge->gameObject().GetComponentsInChildren(boxes, true);
    for (const BoxCollider* b : boxes)
        if (!b->isTrigger) return b;
    return nullptr;
}

class Checker {
public:
    // The scene has to be loaded and baked by now, because the regions are computed from the mesh
    // here. nav_ has to stay declared before regions_, since members are initialised in
    // declaration order.
    Checker(platform::Engine& engine, const SceneTable::Level& level, std::vector<std::string>& out)
        : engine_(engine), level_(level), out_(out), nav_(platform::Navigation::Of(engine)),
          regions_(nav_.triangles()) {}

    void Run();

private:
    // The one place where the Checker's own findings get their shape, "file: key: problem", so
    // that each names the asset and entry to edit.
    void Fault(std::string_view file, const std::string& key, const std::string& problem) {
        out_.push_back(std::string(file) + ": " + key + ": " + problem);
    }
    int RegionOf(Vector3 p) const { return regions_.At(p, LevelCheck::kOnMesh, nav_.settings.agentMaxClimb); }
    // A link end may lie further from the mesh than a standing point: it is looked up within half
    // the link's width.
    int LinkEndRegion(const platform::NavMeshLink& link, Vector3 end) const {
        return regions_.At(end, link.width * 0.5f, nav_.settings.agentMaxClimb);
    }

    void FindDoors();
    void CheckPieces(const Door& d);
    // The quarter discs the leaf sweeps about its hinge, on both sides.
    struct Swing {
        const Transform* hinge = nullptr;
        float reach = 0.0f;
        float thickness = 0.0f;
        bool Sweeps(Vector3 p) const {
            // Works in the hinge's space with height ignored. With a reach of 0.9, a point at x
            // 0.5, z 0.6 gives 0.61 against 0.81 and is swept; x 0.8, z 0.6 gives 1.0 and is
            // clear. Points behind the hinge by more than half the leaf's thickness are clear at
            // any distance.
            if (!hinge) return false;
            const Vector3 l = hinge->InverseTransformPoint(p);
            return l.x >= -thickness * 0.5f && l.x * l.x + l.z * l.z <= reach * reach;
        }
    };

    std::array<int, 2> CheckLink(const Door& d);
    void CheckSets(const Door& d);
    void CheckSet(const Door& d, const PositionHolder& s, bool positiveSide, int room, const Swing& swing);
    void CheckVolumesApart();
    void CheckDoorway(const Door& d, const std::vector<Mask>& masks);
    void CheckLookAtTriggers(const Door& d, uint32_t lookMask);
    void CheckNearest(const Door& d);
    void CheckPoints();
    void CheckRegions();
    void CheckMeshOnFloors();
    void CheckLoadout();
    void Point(std::string_view file, const std::string& key, Vector3 p);

    platform::Engine& engine_;
    const SceneTable::Level& level_;
    std::vector<std::string>& out_;
    platform::Navigation& nav_;
    NavRegions regions_;
    std::vector<Door> doors_;
    std::vector<std::vector<int>> graph_;  // region to the regions its links lead to
    std::vector<int> pointRegions_;         // where a spawn, start or bomb point stands
    // Stays -1 when there is no player or he stands off the mesh; CheckRegions then leaves
    // reachability alone instead of calling every room unreachable.
    int startRegion_ = -1;
};

void Checker::FindDoors() {
    int index = 0;
    // Inactive doors get no number. The index follows the engine's object order, so "doors[2]"
    // matches the asset's entry only while doors are built in file order.
    for (const auto& object : engine_.objects())
        if (DoorMain* main = object->GetComponent<DoorMain>(); main && object->activeInHierarchy())
            doors_.push_back(Gather(*object, *main, index++));
}

// Tests that the parts exist and refer to each other, without looking at positions. Later checks
// index these lists and return quietly when a count is off, so the fault has to be reported here.
void Checker::CheckPieces(const Door& d) {
    const std::string_view file = level_.doors;
    for (const auto& [list, tag] : {std::pair{&d.positive, "positive"}, std::pair{&d.negative, "negative"}})
        if (list->size() != 1)
            Fault(file, d.key, d.root->name + " has " + std::to_string(list->size()) + " side volumes tagged \"" + tag +
                                   "\", not one");
    if (d.sets.size() != 2)
        Fault(file, d.key, d.root->name + " has " + std::to_string(d.sets.size()) + " stack-up sets, not two");
    // With no entry or several there is no single box to judge, so box stays null and the same
    // message covers both cases.
    const BoxCollider* box = d.entries.size() == 1 ? d.entries[0]->GetComponent<BoxCollider>() : nullptr;
    if (!box || !box->isTrigger || !box->gameObject().CompareTag(Tags::Entrance))
        Fault(file, d.key, d.root->name + " has no entrance box (one trigger tagged \"entrance\" with an EntryController)");
    if (d.links.size() != 1) Fault(file, d.key, d.root->name + " has " + std::to_string(d.links.size()) + " doorway links, not one");
    if (d.entries.size() == 1) {
        const EntryController& e = *d.entries[0];
        if (e.door.get() != d.root) Fault(file, d.key + ".entrance.door", "names another door than " + d.root->name);
        // The two references must differ, be set, and belong to this door. Naming one set twice
        // fails at this first comparison, although each reference alone would pass.
        bool both = e.positionHolder1.get() != e.positionHolder2.get();
        for (PositionHolder* set : {e.positionHolder1.get(), e.positionHolder2.get()})
            both = both && set && std::find(d.sets.begin(), d.sets.end(), set) != d.sets.end();
        if (!both) Fault(file, d.key + ".entrance", "does not name both of " + d.root->name + "'s stack-up sets");
    }
    for (size_t i = 0; i < d.sets.size(); ++i) {
        const PositionHolder& s = *d.sets[i];
        const std::string key = d.key + "." + s.gameObject().name;
        if (s.door.get() != d.main) Fault(file, key + ".door", "names another door than " + d.root->name);
        // With exactly two sets, 1 - i is the other one: 0 gives 1 and 1 gives 0. Any other count
        // leaves no partner, and the neighbour is reported.
        const PositionHolder* other = d.sets.size() == 2 ? d.sets[1 - i] : nullptr;
        if (!other || s.Neighbour.get() != other)
            Fault(file, key + ".Neighbour", "is not the door's other set");
        // The order has to match DoorPrefab::kSetPoints, because the same index picks the name for
        // the message. CheckSet keeps a list in the same order.
        const platform::Ref<Transform>* points[] = {&s.aPosition, &s.bPosition,  &s.cPosition,
                                                    &s.dPosition, &s.a1Position, &s.b1Position};
        for (size_t p = 0; p < DoorPrefab::kSetPoints.size(); ++p)
            if (!*points[p]) Fault(file, key + "." + DoorPrefab::kSetPoints[p].name, "is missing");
    }
}

// The doorway's link: an end on each side of the door, on mesh, in two regions. Returns the
// region of each end, by side (the side test's false side first).
std::array<int, 2> Checker::CheckLink(const Door& d) {
    // -1 means that no mesh was found on that side. CheckSet then skips its room comparison, so
    // one bad link end does not bring a fault for every point.
    std::array<int, 2> endRegion{-1, -1};
    // CheckSets has already made sure that there is exactly one link.
    const platform::NavMeshLink& link = *d.links[0];
    const Vector3 ends[] = {link.worldStart(), link.worldEnd()};
    for (const Vector3 end : ends) {
        const int region = LinkEndRegion(link, end);
        if (region < 0) Fault(level_.doors, d.key + ".doorway", "the link's end at " + At(end) + " meets no mesh");
        endRegion[d.Side(end) ? 1 : 0] = region;
    }
    // Ends on one side write to the same slot above, so the region comparison makes sense only
    // once this test has passed. It also needs both ends on mesh, or two values of -1 would look
    // like one room.
    if (d.Side(ends[0]) == d.Side(ends[1]))
        Fault(level_.doors, d.key + ".doorway", "the link's ends lie on one side of the door");
    else if (endRegion[0] >= 0 && endRegion[0] == endRegion[1])
        Fault(level_.doors, d.key + ".doorway", "the link's two ends lie in one region: the rooms meet past the doorway");
    return endRegion;
}

void Checker::CheckSets(const Door& d) {
    // The code below takes the first element of each of these lists. A wrong count has already
    // been reported by CheckPieces.
    if (d.entries.size() != 1 || d.links.size() != 1 || d.positive.size() != 1 || d.negative.size() != 1) return;
    const std::array<int, 2> endRegion = CheckLink(d);
    // The leaf's swing: the leaf's corners give its reach about the hinge.
    Swing swing;
    swing.hinge = d.main->door.get();
    // Measured in the hinge's space. A leaf 0.9 long and 0.05 thick that starts at the hinge has
    // its far corners at x 0.9, z ±0.025, giving a reach of about 0.90 and a thickness of 0.05.
    // With no leaf the reach stays 0.
    if (const BoxCollider* leaf = Leaf(d))
        for (const Vector3 c : WorldBox(*leaf).corners) {
            const Vector3 l = swing.hinge->InverseTransformPoint(c);
            swing.reach = std::fmax(swing.reach, std::sqrt(l.x * l.x + l.z * l.z));
            swing.thickness = std::fmax(swing.thickness, std::abs(l.z) * 2.0f);
        }
    const EntryController& e = *d.entries[0];
    // positionHolder1 belongs to the side where Side is false and positionHolder2 to the other,
    // which is also how endRegion is indexed.
    for (const bool positiveSide : {false, true})
        if (const PositionHolder* s = positiveSide ? e.positionHolder2.get() : e.positionHolder1.get())
            CheckSet(d, *s, positiveSide, endRegion[positiveSide ? 1 : 0], swing);
}

void Checker::CheckSet(const Door& d, const PositionHolder& s, bool positiveSide, int room, const Swing& swing) {
    const std::string key = d.key + "." + (positiveSide ? "positionHolder2" : "positionHolder1");
    // The "negative" volume shares the side test's side with positionHolder2.
    const BoxCollider& volume = positiveSide ? *d.negative[0] : *d.positive[0];
    const char* volumeTag = positiveSide ? "negative" : "positive";
    const Transform* points[] = {s.aPosition.get(), s.bPosition.get(),  s.cPosition.get(),
                                 s.dPosition.get(), s.a1Position.get(), s.b1Position.get()};
    for (size_t i = 0; i < DoorPrefab::kSetPoints.size(); ++i) {
        // A missing point has been reported by CheckPieces and has no position to test.
        if (!points[i]) continue;
        const Vector3 p = points[i]->position();
        const std::string pointKey = key + "." + DoorPrefab::kSetPoints[i].name;
        // A point on the wrong side would also fail the room and volume tests for the same reason,
        // so only the cause is reported.
        if (d.Side(p) != positiveSide) {
            Fault(level_.doors, pointKey, "at " + At(p) + " lies on the other side of the door");
            continue;
        }
        // Off the mesh and in the wrong room exclude each other, but the volume and swing tests
        // below still run, so one point can give several faults.
        const int region = RegionOf(p);
        if (region < 0)
            Fault(level_.doors, pointKey, "at " + At(p) + " lies off the navigation mesh");
        else if (room >= 0 && region != room)
            Fault(level_.doors, pointKey, "at " + At(p) + " lies in another room than the doorway's end on its side");
        if (!InFootprint(volume, p))
            Fault(level_.doors, pointKey, "at " + At(p) + " lies outside the \"" + volumeTag + "\" side volume of its side");
        if (swing.Sweeps(p)) Fault(level_.doors, pointKey, "at " + At(p) + " lies in the leaf's swing");
    }
    // The points two officers hold at once: side by side, on the approach, inside, and each on
    // his way in while the other stands.
    const int pairs[][2] = {{0, 1}, {4, 5}, {2, 3}, {0, 5}, {4, 1}};
    for (const auto& [a, b] : pairs) {
        if (!points[a] || !points[b]) continue;
        Vector3 gap = points[a]->position() - points[b]->position();
        // Officers need room on the floor, so height is dropped: offsets of 0.6 in x and z give
        // 0.85 m whatever the difference in y. The message spells out 0.9 m itself and has to
        // change together with kSetSpacing.
        gap.y = 0.0f;
        if (gap.magnitude() < LevelCheck::kSetSpacing)
            Fault(level_.doors, key + "." + DoorPrefab::kSetPoints[static_cast<size_t>(a)].name,
                  "lies " + Num(gap.magnitude()) + " m from " + DoorPrefab::kSetPoints[static_cast<size_t>(b)].name +
                      ", closer than the 0.9 m two officers need");
    }
}

void Checker::CheckVolumesApart() {
    auto volumes = [](const Door& d) {
        std::vector<const BoxCollider*> v(d.positive.begin(), d.positive.end());
        v.insert(v.end(), d.negative.begin(), d.negative.end());
        return v;
    };
    // Taking i below j visits each pair of doors once and puts the fault on the later one. A
    // door's own two volumes are not compared with each other.
    for (size_t j = 0; j < doors_.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            for (const BoxCollider* a : volumes(doors_[j]))
                for (const BoxCollider* b : volumes(doors_[i]))
                    if (Overlap(WorldBox(*a), WorldBox(*b)))
                        Fault(level_.doors, doors_[j].key,
                              "its \"" + a->gameObject().tag.str() + "\" side volume overlaps " + doors_[i].key + " (" +
                                  doors_[i].root->name + ")'s \"" + b->gameObject().tag.str() + "\" one");
}

// Opens the leaf for real, casts rays through the doorway and closes it again. It changes the
// scene while it runs, so there must be no early return between the first turn and the restore.
void Checker::CheckDoorway(const Door& d, const std::vector<Mask>& masks) {
    Transform* hinge = d.main->door.get();
    const Transform* frame = hinge ? hinge->parent() : nullptr;
    if (!hinge || !frame) return;
    const platform::Quaternion closed = hinge->localRotation;
    // Measured while the leaf is still in its closed pose. Doubling the largest x treats the
    // frame's origin as the middle of the doorway: a leaf from -0.45 to 0.45 gives 0.9, and the
    // side rays pass at ±0.27. Without a leaf the three lateral rays fall together.
    float width = 0.0f;
    if (const BoxCollider* leaf = Leaf(d))
        for (const Vector3 c : WorldBox(*leaf).corners) width = std::fmax(width, std::abs(frame->InverseTransformPoint(c).x) * 2.0f);
    bool reported = false;
    // The leaf may open either way, so both poses have to leave the doorway free.
    for (const float swing : {d.main->fullYRot, -d.main->fullYRot}) {
        hinge->localRotation = platform::Quaternion::Euler(0.0f, swing, 0.0f);
        // Ray casts see collider poses as of the last sync; without this the rays would still meet
        // the closed leaf.
        platform::Physics::SyncTransforms();
        // Each mask gets 18 rays a pose: three heights, three lateral offsets and both directions.
        // Triggers are not skipped, so one on a tested layer blocks a ray as a wall does.
        for (const Mask& mask : masks)
            for (const float height : {0.4f, 1.1f, 1.6f})
                for (const float lateral : {-0.3f * width, 0.0f, 0.3f * width})
                    for (const float from : {-1.0f, 1.0f}) {
                        // One fault a door is enough. The remaining loops run out without casting,
                        // which leads straight to the restore below.
                        if (reported) continue;
                        const Vector3 a = frame->TransformPoint({lateral, height, from});
                        const Vector3 b = frame->TransformPoint({lateral, height, -from});
                        if (const platform::Collider* hit = FirstHit(a, b, mask.layers)) {
                            Fault(level_.doors, d.key,
                                  std::string("a ") + mask.what + " through the open doorway of " + d.root->name + " (" +
                                      Num(height) + " m up) meets " + PathOf(hit->transform()));
                            reported = true;
                        }
                    }
    }
    // The next checks expect a closed door, and the second sync makes the physics agree with the
    // transform again.
    hinge->localRotation = closed;
    platform::Physics::SyncTransforms();
}

// Tests that a player looking at the peek and open triggers meets this door first, not a wall or a
// neighbour. It needs the leaf closed, as CheckDoorway leaves it.
void Checker::CheckLookAtTriggers(const Door& d, uint32_t lookMask) {
    const Transform* hinge = d.main->door.get();
    const Transform* frame = hinge ? hinge->parent() : nullptr;
    if (!frame || lookMask == 0) return;
    std::vector<const BoxCollider*> targets;
    std::vector<BoxCollider*> boxes;
    d.root->GetComponentsInChildren(boxes, true);
    for (const BoxCollider* b : boxes)
        if (b->GetComponent<DoorPeek>() || b->GetComponent<DoorOpen>()) targets.push_back(b);
    for (const BoxCollider* target : targets) {
        const Vector3 aim = target->transform().TransformPoint(target->center);
        // Straight on and slanted from a step out, and steeply from beside the door within reach.
        const std::pair<float, float> spots[] = {{0.0f, 1.0f}, {-0.7f, 1.0f}, {0.7f, 1.0f}, {-1.2f, 0.6f}, {1.2f, 0.6f}};
        for (const float side : {-1.0f, 1.0f})
            for (const auto& [lateral, across] : spots)
                for (const float eye : {0.9f, 1.6f}) {
                    const Vector3 from = frame->TransformPoint({lateral, eye, across * side});
                    // The ray runs 5% past the centre, so from 1 m away it ends 5 cm beyond it and
                    // rounding cannot stop it short of a thin box.
                    const platform::Collider* hit = FirstHit(from, aim + (aim - from) * 0.05f, lookMask);
                    // Any collider under the same root passes, so the leaf or another trigger of
                    // this door may be met first. This compares roots, so the door has to be a
                    // root object itself.
                    if (hit && hit->transform().root() == &d.root->transform()) continue;
                    Fault(level_.doors, d.key,
                          "a look ray from " + At(from) + " at " + d.root->name + "'s " + target->gameObject().name +
                              " trigger meets " + (hit ? PathOf(hit->transform()) : std::string("nothing")) + " first");
                    // One blocked view ends the check for this door; its other triggers wait until
                    // this one is mended.
                    return;
                }
    }
}

// Finds the closest door for each link end by measuring to every door's root. On a tie the door
// found first wins, because a later one has to be strictly nearer.
void Checker::CheckNearest(const Door& d) {
    for (const platform::NavMeshLink* link : d.links)
        for (const Vector3 end : {link->worldStart(), link->worldEnd()}) {
            const Door* nearest = nullptr;
            for (const Door& other : doors_)
                if (!nearest || Vector3::Distance(end, other.root->transform().position()) <
                                    Vector3::Distance(end, nearest->root->transform().position()))
                    nearest = &other;
            if (nearest && nearest->root != d.root)
                Fault(level_.doors, d.key + ".doorway",
                      "the link's end at " + At(end) + " is nearer " + nearest->root->name + " than its own door");
        }
}

void Checker::Point(std::string_view file, const std::string& key, Vector3 p) {
    const int region = RegionOf(p);
    if (region < 0) Fault(file, key, "at " + At(p) + " lies off the navigation mesh");
    // Stored even when it is -1, after the fault above; CheckRegions skips negative entries.
    pointRegions_.push_back(region);
}

// Fills startRegion_ and pointRegions_, so it has to run before CheckRegions. Positions are read
// from the built scene, while the keys name the asset entries they came from.
void Checker::CheckPoints() {
    if (const GameObject* player = engine_.FindWithTag(Tags::Player)) {
        const Vector3 p = player->transform().position();
        startRegion_ = RegionOf(p);
        if (startRegion_ < 0) Fault(level_.level, "playerStart.position", "at " + At(p) + " lies off the navigation mesh");
    } else {
        Fault(level_.level, "playerStart", "the scene has no player");
    }
    if (const GameObject* areas = engine_.Find("SpawnAreas")) {
        const Transform& root = areas->transform();
        // The children of SpawnAreas are areas and their children are points, so the two child
        // indices give the key, as in "areas[1].points[0]".
        for (int a = 0; a < root.childCount(); ++a)
            for (int p = 0; p < root.GetChild(a)->childCount(); ++p)
                Point(level_.areas, "areas[" + std::to_string(a) + "].points[" + std::to_string(p) + "]",
                      root.GetChild(a)->GetChild(p)->position());
    }
    for (const auto& object : engine_.objects()) {
        constexpr std::string_view kBombPoint = "BombPoint ";
        if (object->transform().parent() || !object->name.starts_with(kBombPoint)) continue;
        // Names count from one and the asset's list from zero: "BombPoint 3" becomes "points[2]".
        const int number = std::atoi(object->name.c_str() + kBombPoint.size());
        Point(level_.bomb.empty() ? level_.level : level_.bomb, "points[" + std::to_string(number - 1) + "]",
              object->transform().position());
    }
}

void Checker::CheckRegions() {
    // One list per region, so region numbers index it directly.
    graph_.assign(static_cast<size_t>(regions_.count()), {});
    for (const platform::NavMeshBaker::Link& link : nav_.links()) {
        const int a = regions_.At(link.start, link.width * 0.5f, nav_.settings.agentMaxClimb);
        const int b = regions_.At(link.end, link.width * 0.5f, nav_.settings.agentMaxClimb);
        // An end off the mesh joins nothing. For the doors' own links CheckLink has already
        // reported it.
        if (a < 0 || b < 0) continue;
        graph_[static_cast<size_t>(a)].push_back(b);
        // A one-way link leads only from start to end, so a room that can be left but not entered
        // counts as unreached.
        if (link.bidirectional) graph_[static_cast<size_t>(b)].push_back(a);
    }
    std::vector<bool> reached(static_cast<size_t>(regions_.count()), false);
    // Breadth-first from the player's start. A region is marked when it is queued, not when it is
    // taken out, so loops between rooms cannot queue it twice.
    if (startRegion_ >= 0) {
        std::queue<int> open;
        open.push(startRegion_);
        reached[static_cast<size_t>(startRegion_)] = true;
        while (!open.empty()) {
            const int r = open.front();
            open.pop();
            for (const int next : graph_[static_cast<size_t>(r)])
                if (!reached[static_cast<size_t>(next)]) {
                    reached[static_cast<size_t>(next)] = true;
                    open.push(next);
                }
        }
    }
    int rooms = 0;
    for (int r = 0; r < regions_.count(); ++r) {
        // Slivers left over by the bake are neither rooms nor faults by themselves. They matter
        // only if a point stands on one, which the next loop tests.
        if (regions_.Area(r) < LevelCheck::kMinRegionArea) continue;
        ++rooms;
        if (startRegion_ >= 0 && !reached[static_cast<size_t>(r)])
            Fault(level_.level, "navmesh",
                  "the region around " + At(regions_.Landmark(r)) + " (" + Num(regions_.Area(r)) +
                      " m²) is reached by no doorway from the start");
    }
    // Only small regions are reported here; a large one out of reach was named above, and
    // repeating it for each of its points would add nothing.
    for (size_t i = 0; i < pointRegions_.size(); ++i)
        if (pointRegions_[i] >= 0 && startRegion_ >= 0 && !reached[static_cast<size_t>(pointRegions_[i])] &&
            regions_.Area(pointRegions_[i]) < LevelCheck::kMinRegionArea)
            Fault(level_.level, "navmesh",
                  "a point stands on a sliver of mesh around " + At(regions_.Landmark(pointRegions_[i])) +
                      " that no doorway reaches");
    LevelLayout layout;
    // The layout is read again for its room names. If it does not load or names no rooms, there is
    // no number to compare with and the count is skipped.
    if (LevelLayout::Load(level_.level, layout).ok() && !layout.rooms.empty()) {
        // One region a room, and one more for grounds outdoors (a floor of the outdoors alone).
        bool grounds = false;
        for (const LevelLayout::Solid& solid : layout.solids)
            grounds = grounds || (solid.kind == LevelLayout::Kind::Floor && solid.roomMask == 1u);
        const int named = static_cast<int>(layout.rooms.size());
        // Five named rooms with grounds outdoors ask for six regions. Fewer means that rooms run
        // together; more means that one is cut in two or extra mesh was baked.
        if (rooms != named + (grounds ? 1 : 0))
            Fault(level_.level, "rooms",
                  std::to_string(named) + " rooms are named" + (grounds ? " (and the grounds)" : "") +
                      ", but the mesh has " + std::to_string(rooms) +
                      " regions: each room must be one region, joined to the others only by links");
    }
}

// The mesh lies on the floors, at most a voxel above them: mesh on furniture, on a wall's top
// or floating is somewhere a character could be placed or sent and nobody could walk.
void Checker::CheckMeshOnFloors() {
    const std::vector<Vector3>& t = nav_.triangles();
    const float above = nav_.settings.cellHeight + 0.05f;
    // The houses' floors lie at one height: mesh a step above the lowest stands on something
    // made walkable that is no floor of the house (a ceiling, a shelf).
    float lowest = INFINITY;
    // Takes the highest corner of each active walkable box as its top and keeps the lowest of
    // these. With no such box the value stays infinite and the height test below never applies.
    for (const auto& object : engine_.objects()) {
        const platform::NavMeshSource* source = object->GetComponent<platform::NavMeshSource>();
        const BoxCollider* box = object->GetComponent<BoxCollider>();
        if (!source || !source->walkable || !box || !object->activeInHierarchy()) continue;
        float top = -INFINITY;
        for (const Vector3 corner : WorldBox(*box).corners) top = std::fmax(top, corner.y);
        lowest = std::fmin(lowest, top);
    }
    std::vector<std::string> seen;
    // Each three vertices form one triangle, and its centre stands for the whole of it.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 c = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        if (c.y > lowest + nav_.settings.agentMaxClimb) {
            // A fixed text serves as the key in seen, so a large patch of high mesh gives one
            // fault and not one per triangle.
            const std::string on = "walkable mesh a storey up";
            if (std::find(seen.begin(), seen.end(), on) == seen.end()) {
                seen.push_back(on);
                Fault(level_.level, "navmesh",
                      "mesh at " + At(c) + " lies " + Num(c.y - lowest) + " m above the floors");
            }
            continue;
        }
        // Starting 2 cm up keeps the ray from beginning inside the floor. It ends 7 cm plus one
        // cell height below the centre, so with cells of 0.1 m a floor up to 0.17 m down is found.
        const Vector3 top = c + Vector3{0.0f, 0.02f, 0.0f};
        const platform::Collider* hit =
            FirstHit(top, top - Vector3{0.0f, above + 0.04f, 0.0f}, platform::Physics::kDefaultRaycastLayers, true);
        const platform::NavMeshSource* source = hit ? hit->GetComponent<platform::NavMeshSource>() : nullptr;
        if (source && source->walkable) continue;
        // Faults are grouped by the object under the mesh, so a table covered by twenty triangles
        // is named once.
        const std::string on = hit ? PathOf(hit->transform()) : std::string("no floor");
        if (std::find(seen.begin(), seen.end(), on) != seen.end()) continue;
        seen.push_back(on);
        Fault(level_.level, "navmesh", "mesh at " + At(c) + " lies on " + on + ", above the floors");
    }
}

void Checker::CheckLoadout() {
    const GameObject* object = engine_.FindWithTag(Tags::Player);
    const Player* player = object ? object->GetComponent<Player>() : nullptr;
    // CheckPoints has already reported a scene without a player.
    if (!player) return;
    std::vector<LoadoutScene::Choice> choices;
    // Choices come from the loadout scene, not from this level, so each level's player is measured
    // against the same list. A read failure already carries a full message and is added as it
    // stands.
    if (platform::AssetError e = LoadoutScene::Choices(LoadoutScene::kScene, choices); e.failed()) {
        out_.push_back(e.message);
        return;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
        const LoadoutScene::Choice& choice = choices[i];
        bool carried = false;
        for (const platform::Ref<GameObject>& weapon : player->allWeapons) {
            const Gun* gun = weapon ? weapon->GetComponent<Gun>() : nullptr;
            // Primary choices are matched by the weapon's itemName and secondary ones by its name,
            // so the two kinds use different texts. Empty weapon slots and guns without a weapon
            // are passed over.
            if (gun && gun->weapon && (choice.primary ? gun->weapon->itemName : gun->weapon->name) == choice.name)
                carried = true;
        }
        if (!carried)
            Fault(LoadoutScene::kScene, "weapons[" + std::to_string(i) + "].name",
                  std::string("the mission player carries no ") + (choice.primary ? "primary" : "secondary") +
                      " weapon \"" + choice.name + "\"");
    }
}

void Checker::Run() {
    // Almost every later check asks for a mesh region, so without a mesh they would bury this one
    // cause under many faults.
    if (!nav_.isBaked()) {
        Fault(level_.level, "navmesh", "the level baked no navigation mesh" +
                                           (nav_.bakeError().empty() ? std::string() : ": " + nav_.bakeError()));
        return;
    }
    // Building the scene has moved colliders, and the ray casts below need their final poses.
    platform::Physics::SyncTransforms();
    FindDoors();
    if (doors_.empty()) Fault(level_.doors, "doors", "the level has no door");
    // Collected once for all doors, since the masks belong to characters and sensors, not to a
    // door.
    const std::vector<Mask> masks = RayMasks(engine_);
    uint32_t lookMask = 0;
    // The first look ray found stands for the player's view. A value of 0 makes
    // CheckLookAtTriggers return at once.
    for (const Mask& m : masks)
        if (std::string_view(m.what) == "look ray" && lookMask == 0) lookMask = m.layers;
    for (const Door& d : doors_) {
        CheckPieces(d);
        CheckSets(d);
        CheckDoorway(d, masks);
        CheckLookAtTriggers(d, lookMask);
        CheckNearest(d);
    }
    CheckVolumesApart();
    CheckPoints();
    CheckRegions();
    CheckMeshOnFloors();
    CheckLoadout();
}

}  // namespace

// Works from the placements and the prefab's volume sizes, so a bad layout can be refused before
// anything is built. It stops at the first overlap, where a full check goes on to collect all
// faults.
platform::AssetError LevelCheck::Doors(const DoorLayout& layout, const DoorPrefab& prefab) {
    struct Placed {
        Box box;
        const char* tag;
    };
    std::vector<std::vector<Placed>> volumes;
    for (const DoorPrefab::Placement& p : layout.doors) {
        // FrameYaw is added to the placed yaw because the volumes are given in the frame's space,
        // which turns with the door's axis.
        const platform::Quaternion turn =
            platform::Quaternion::Euler(0.0f, p.yaw + DoorPrefab::FrameYaw(p.doorAxis), 0.0f);
        std::vector<Placed> mine;
        for (const bool positiveTag : {true, false}) {
            const DoorPrefab::Volume v = prefab.SideVolume(positiveTag);
            // The volume is turned first and then moved to the door's position; the other order
            // would swing it around the world's origin.
            mine.push_back({MakeBox([&](Vector3 local) { return p.position + turn * local; }, v.center, v.size),
                            positiveTag ? "positive" : "negative"});
        }
        // volumes holds only earlier doors at this point, so index i matches layout.doors[i] and
        // volumes.size() is the index of the door being tested. Storing it after the loop keeps a
        // door from being compared with itself.
        for (size_t i = 0; i < volumes.size(); ++i)
            for (const Placed& a : mine)
                for (const Placed& b : volumes[i])
                    if (Overlap(a.box, b.box))
                        return {layout.assetName + ": doors[" + std::to_string(volumes.size()) + "]: its \"" + a.tag +
                                "\" side volume overlaps doors[" + std::to_string(i) + "] (" + layout.doors[i].name +
                                ")'s \"" + b.tag + "\" one"};
        volumes.push_back(std::move(mine));
    }
    return {};
}

std::string LevelCheck::Summary(platform::Engine& engine) {
    int doors = 0, points = 0, bombPoints = 0;
    for (const auto& object : engine.objects()) {
        doors += object->GetComponent<DoorMain>() ? 1 : 0;
        // Uses the same rule as CheckPoints, a root object with this name prefix, so the count
        // agrees with the points that were tested.
        bombPoints += !object->transform().parent() && object->name.starts_with("BombPoint ") ? 1 : 0;
    }
    if (const GameObject* areas = engine.Find("SpawnAreas"))
        for (int a = 0; a < areas->transform().childCount(); ++a) points += areas->transform().GetChild(a)->childCount();
    const platform::Navigation& nav = platform::Navigation::Of(engine);
    const NavRegions regions(nav.triangles());
    int rooms = 0;
    // Slivers are left out by the same limit as in CheckRegions, so the number can be compared
    // with the rooms of the layout.
    for (int r = 0; r < regions.count(); ++r) rooms += regions.Area(r) >= kMinRegionArea ? 1 : 0;
    return std::to_string(doors) + " doors, " + std::to_string(rooms) + " regions of mesh, " +
           std::to_string(nav.links().size()) + " links, " + std::to_string(points) + " spawn points, " +
           std::to_string(bombPoints) + " bomb points";
}

// Expects the level's scene to be loaded in the engine. The Checker writes into this local list
// and is gone before it is returned; an empty list means that the level passed.
std::vector<std::string> LevelCheck::Run(platform::Engine& engine, const SceneTable::Level& level) {
    std::vector<std::string> faults;
    Checker(engine, level, faults).Run();
    return faults;
}

// Adds either one "ok" line or the faults for each level that loads, and returns true only if no
// level failed. An unreadable level table or a failed registration ends the whole run, since no
// later level could do better.
bool LevelCheck::CheckAll(std::vector<std::string>& lines) {
    std::vector<SceneTable::Level> levels;
    if (platform::AssetError problem = SceneTable::Levels(levels); problem.failed()) {
        lines.push_back(problem.message);
        return false;
    }
    bool passed = true;
    for (const SceneTable::Level& level : levels) {
        // A fresh engine for each level keeps objects, mesh and settings of one from affecting the
        // next.
        platform::Engine engine;
        if (platform::AssetError problem = SceneTable::RegisterAll(engine.scenes()); problem.failed()) {
            lines.push_back(problem.message);
            return false;
        }
        std::string error;
        if (!engine.LoadSceneNow(level.sceneIndex, error)) {
            lines.push_back(error);
            passed = false;
            // A scene that does not load fails the run, but the remaining levels are still
            // checked, so one pass shows as much as it can.
            continue;
        }
        const std::vector<std::string> faults = Run(engine, level);
        if (faults.empty()) lines.push_back(level.level + ": ok (scene " + std::to_string(level.sceneIndex) +
                                            "): " + Summary(engine));
        lines.insert(lines.end(), faults.begin(), faults.end());
        passed = passed && faults.empty();
    }
    return passed;
}

}  // namespace content
