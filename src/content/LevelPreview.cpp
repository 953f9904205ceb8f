/*
 * Draws a level as a plan seen from above, one flat-coloured layer over another, into an RGBA
 * picture. Draw seeds the random state, loads the level into an engine of its own and hands that
 * to DrawScene, which sorts the colliders into floors, solids and door leaves, fits the picture
 * around them and paints through a Canvas. The Canvas turns world x and z into pixels, and its
 * shapes end in single pixel writes that replace what was there. Paint order therefore decides
 * what stays visible: floors, navigation mesh, solids, doorways, leaves, points, population, then
 * the player.
 */
#include "content/LevelPreview.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Tags.h"
#include "interaction/C4.h"
#include "interaction/DoorMain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"

namespace content {

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using Rgb = LevelPreview::Rgb;

// A point on the picture in pixels, with y growing downward.
struct P2 {
    float x, y;
};

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line from o
// to a the point b lies, and zero means all three are in line.
float Cross(P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of points, counter-clockwise on the picture (monotone chain).
std::vector<P2> Hull(std::vector<P2> pts) {
    // Both passes below rely on this order: by x, and by y where x is equal.
    std::sort(pts.begin(), pts.end(), [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<P2> hull(pts.size() * 2);
    size_t k = 0;
    // The first chain runs left to right and drops its last point while that makes no strict turn.
    // Points in line and duplicates go too: for (0,0), (1,0), (2,0) the cross product is 0, so
    // (1,0) is removed.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The second chain runs back to the start. Starting t at k + 1 keeps its removals from eating
    // into the first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.0f) --k;
        hull[k++] = pts[i - 1];
    }
    // The way back ends on the starting point again, so that repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

// Paints into a picture it only refers to. The picture's left, top, width, height and pixel buffer
// must be set before anything is drawn, and it must stay in place until drawing ends.
class Canvas {
public:
    explicit Canvas(LevelPreview::Picture& p) : p_(p) {}

    // Height is dropped; +x runs right and +z runs up the picture. With left -6 and top 9, a point
    // at x -4, z 8 lands 2 m from the left edge and 1 m below the top, times kPixelsPerMetre.
    P2 Map(Vector3 w) const {
        return {(w.x - p_.left) * LevelPreview::kPixelsPerMetre, (p_.top - w.z) * LevelPreview::kPixelsPerMetre};
    }

    // Clips to the picture, so the shapes may run over its edges. Rows are stored from the top,
    // four bytes a pixel, and the new colour replaces the old without blending.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
        uint8_t* px = &p_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x)) * 4];
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        px[3] = 255;
    }

    // Every pixel whose centre lies inside the convex polygon (either winding).
    void FillConvex(const std::vector<P2>& poly, Rgb c) {
        if (poly.size() < 3) return;
        float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (const P2 v : poly) {
            // One corner out of range drops the whole polygon.
            if (!Drawable(v)) return;
            minX = std::fmin(minX, v.x);
            maxX = std::fmax(maxX, v.x);
            minY = std::fmin(minY, v.y);
            maxY = std::fmax(maxY, v.y);
        }
        // Limiting the loops to the picture keeps a huge polygon from costing more than one pass
        // over the pixels.
        const int x0 = Clamp(std::floor(minX), p_.width), x1 = Clamp(std::ceil(maxX), p_.width);
        const int y0 = Clamp(std::floor(minY), p_.height), y1 = Clamp(std::ceil(maxY), p_.height);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const P2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                bool anyPositive = false, anyNegative = false;
                for (size_t i = 0; i < poly.size(); ++i) {
                    const float side = Cross(poly[i], poly[(i + 1) % poly.size()], centre);
                    anyPositive = anyPositive || side > 0.0f;
                    anyNegative = anyNegative || side < 0.0f;
                }
                // A centre is outside only when it lies left of one edge and right of another. For
                // (0,0), (4,0), (0,4) the centre (0.5,0.5) gives 2, 12, 2 and is filled, while
                // (3.5,3.5) gives 14, -12, 14 and is not. A centre exactly on an edge counts as
                // inside, so neighbouring triangles leave no gap.
                if (!(anyPositive && anyNegative)) Set(x, y, c);
            }
    }

    void Disc(P2 at, float radius, Rgb c) {
        if (!Drawable(at)) return;
        for (int y = static_cast<int>(std::floor(at.y - radius)); y <= static_cast<int>(std::ceil(at.y + radius)); ++y)
            for (int x = static_cast<int>(std::floor(at.x - radius)); x <= static_cast<int>(std::ceil(at.x + radius)); ++x) {
                // Measured from the pixel's centre: with radius 3 at (10,10), pixel (12,11) is 2.5
                // and 1.5 away, 8.5 against 9, and is set; pixel (12,12) gives 12.5 and is not.
                const float dx = static_cast<float>(x) + 0.5f - at.x, dy = static_cast<float>(y) + 0.5f - at.y;
                if (dx * dx + dy * dy <= radius * radius) Set(x, y, c);
            }
    }

    void Ring(P2 at, float radius, float thickness, Rgb c) {
        if (!Drawable(at)) return;
        // The thickness straddles the radius: 6 with thickness 2 covers 5 to 7. It must not exceed
        // twice the radius, because inner is squared below and would lose its sign.
        const float outer = radius + thickness * 0.5f, inner = radius - thickness * 0.5f;
        for (int y = static_cast<int>(std::floor(at.y - outer)); y <= static_cast<int>(std::ceil(at.y + outer)); ++y)
            for (int x = static_cast<int>(std::floor(at.x - outer)); x <= static_cast<int>(std::ceil(at.x + outer)); ++x) {
                const float dx = static_cast<float>(x) + 0.5f - at.x, dy = static_cast<float>(y) + 0.5f - at.y;
                const float d2 = dx * dx + dy * dy;
                if (d2 <= outer * outer && d2 >= inner * inner) Set(x, y, c);
            }
    }

    void Line(P2 a, P2 b, float thickness, Rgb c) {
        if (!Drawable(a) || !Drawable(b)) return;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Discs are stamped at most half a pixel apart, so a line of 10 pixels takes 20 steps. The
        // minimum of one avoids dividing by zero when both ends coincide.
        const int steps = std::max(1, static_cast<int>(std::ceil(length * 2.0f)));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Disc({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, thickness * 0.5f, c);
        }
    }

    void Outline(const std::vector<P2>& poly, float thickness, Rgb c) {
        // The modulo joins the last corner back to the first.
        for (size_t i = 0; i < poly.size(); ++i) Line(poly[i], poly[(i + 1) % poly.size()], thickness, c);
    }

    // All eight corners go through the transform, so a tilted box such as a ramp still gives the
    // outline it has from above.
    std::vector<P2> Footprint(const BoxCollider& box) const {
        std::vector<P2> pts;
        const Transform& t = box.transform();
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks a side on one axis: i = 5 gives (0.5, -0.5, 0.5), which for a
            // size of (2, 3, 4) is (1, -1.5, 2) from the centre.
            const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            pts.push_back(Map(t.TransformPoint(box.center + Vector3::Scale(box.size, sign))));
        }
        return Hull(pts);
    }

private:
    // Whatever stands far outside the picture (a body fallen out of the world) is left out, so
    // no coordinate overflows a pixel index.
    static bool Drawable(P2 v) { return std::abs(v.x) < 1e6f && std::abs(v.y) < 1e6f; }
    // Bounds the value while it is still a float, to a valid pixel index: for a size of 100, -3
    // becomes 0 and 250 becomes 99.
    static int Clamp(float v, int size) { return static_cast<int>(std::fmin(std::fmax(v, 0.0f), static_cast<float>(size - 1))); }

    LevelPreview::Picture& p_;
};

// What the house is made of, and what stands in it, gathered once in the engine's order.
struct Scene {
    // The pointers in these lists belong to the engine's objects and hold only while those exist.
    std::vector<const BoxCollider*> floors;
    std::vector<const BoxCollider*> solids;
    std::vector<const BoxCollider*> leaves;
    std::vector<const DoorMain*> doors;
};

Scene Gather(platform::Engine& engine) {
    Scene s;
    for (const auto& object : engine.objects()) {
        // Doors are taken before the filter below, so a door needs neither a collider of its own
        // nor to be active.
        if (const DoorMain* door = object->GetComponent<DoorMain>()) s.doors.push_back(door);
        const platform::NavMeshSource* source = object->GetComponent<platform::NavMeshSource>();
        const BoxCollider* box = object->GetComponent<BoxCollider>();
        if (!source || !box || box->isTrigger || !object->activeInHierarchy()) continue;
        // Walkable is tested first, so a walkable box is a floor whatever its tag. A leaf needs
        // both the door tag and a DoorMain above it; the rest are solids.
        if (source->walkable)
            s.floors.push_back(box);
        else if (object->CompareTag(Tags::Door) && object->GetComponentInParent<DoorMain>())
            s.leaves.push_back(box);
        else
            s.solids.push_back(box);
    }
    return s;
}

// Trigger volumes come first, then links, then the dots of the position sets, so the small marks
// stay visible on top.
void DrawDoor(Canvas& canvas, const DoorMain& door) {
    std::vector<BoxCollider*> boxes;
    door.gameObject().GetComponentsInChildren(boxes, true);
    for (const BoxCollider* b : boxes) {
        if (!b->isTrigger) continue;
        // These tests are independent: a box that meets several gets an outline for each, the
        // later over the earlier.
        if (b->gameObject().CompareTag(Tags::Positive)) canvas.Outline(canvas.Footprint(*b), 2.0f, LevelPreview::kPositiveVolume);
        if (b->gameObject().CompareTag(Tags::Negative)) canvas.Outline(canvas.Footprint(*b), 2.0f, LevelPreview::kNegativeVolume);
        if (b->GetComponent<EntryController>()) canvas.Outline(canvas.Footprint(*b), 1.0f, LevelPreview::kEntrance);
    }
    std::vector<platform::NavMeshLink*> links;
    door.gameObject().GetComponentsInChildren(links, true);
    for (const platform::NavMeshLink* link : links) {
        const P2 a = canvas.Map(link->worldStart()), b = canvas.Map(link->worldEnd());
        canvas.Line(a, b, 2.0f, LevelPreview::kLink);
        canvas.Disc(a, 3.0f, LevelPreview::kLink);
        canvas.Disc(b, 3.0f, LevelPreview::kLink);
    }
    std::vector<EntryController*> entries;
    door.gameObject().GetComponentsInChildren(entries, true);
    for (const EntryController* e : entries)
        for (const PositionHolder* set : {e->positionHolder1.get(), e->positionHolder2.get()}) {
            if (!set) continue;
            // The holder's pointer picks the colour: the first holder gets the negative colour,
            // the second the positive one.
            const Rgb colour = set == e->positionHolder2.get() ? LevelPreview::kPositiveSet : LevelPreview::kNegativeSet;
            for (const Transform* p : {set->aPosition.get(), set->bPosition.get(), set->cPosition.get(),
                                       set->dPosition.get(), set->a1Position.get(), set->b1Position.get()})
                if (p) canvas.Disc(canvas.Map(p->position()), 3.0f, colour);
        }
}

void DrawPoint(Canvas& canvas, const Transform& t, Rgb colour, float radius, bool filled) {
    const P2 at = canvas.Map(t.position());
    // Dividing by the scale makes the heading tick a fixed length on the picture: radius 6 reaches
    // 12 pixels from the centre when the transform faces level, and less when it tilts.
    const P2 ahead = canvas.Map(t.position() + t.forward() * (radius * 2.0f / LevelPreview::kPixelsPerMetre));
    if (filled)
        canvas.Disc(at, radius, colour);
    else
        canvas.Ring(at, radius, 2.0f, colour);
    canvas.Line(at, ahead, 2.0f, colour);
}

void DrawPoints(Canvas& canvas, platform::Engine& engine) {
    // The points are the grandchildren of SpawnAreas; the areas between are not drawn. Without
    // that object this step is skipped.
    if (const GameObject* areas = engine.Find("SpawnAreas")) {
        const Transform& root = areas->transform();
        for (int a = 0; a < root.childCount(); ++a)
            for (int p = 0; p < root.GetChild(a)->childCount(); ++p)
                DrawPoint(canvas, *root.GetChild(a)->GetChild(p), LevelPreview::kSpawn, 6.0f, false);
    }
    // Only objects without a parent count, and the prefix includes its trailing space.
    for (const auto& object : engine.objects())
        if (!object->transform().parent() && object->name.starts_with("BombPoint ")) {
            const P2 at = canvas.Map(object->transform().position());
            canvas.Outline({{at.x - 6, at.y - 6}, {at.x + 6, at.y - 6}, {at.x + 6, at.y + 6}, {at.x - 6, at.y + 6}}, 2.0f,
                           LevelPreview::kBombPoint);
        }
}

void DrawPopulation(Canvas& canvas, platform::Engine& engine) {
    for (const auto& object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (object->GetComponent<EnemyAI>()) DrawPoint(canvas, object->transform(), LevelPreview::kSuspect, 5.0f, true);
        if (object->GetComponent<Hostage>()) DrawPoint(canvas, object->transform(), LevelPreview::kCivilian, 5.0f, true);
        if (object->GetComponent<SwatAI>()) DrawPoint(canvas, object->transform(), LevelPreview::kOfficer, 5.0f, true);
        if (object->GetComponent<C4>()) {
            const P2 at = canvas.Map(object->transform().position());
            canvas.FillConvex({{at.x - 5, at.y - 5}, {at.x + 5, at.y - 5}, {at.x + 5, at.y + 5}, {at.x - 5, at.y + 5}},
                              LevelPreview::kBomb);
        }
    }
}

}  // namespace

int LevelPreview::Picture::Column(Vector3 p) const {
    // Uses the same scale as Canvas::Map. Floor keeps points left of the picture negative: -0.4
    // becomes -1, where a plain cast would give column 0.
    return static_cast<int>(std::floor((p.x - left) * kPixelsPerMetre));
}

int LevelPreview::Picture::Row(Vector3 p) const { return static_cast<int>(std::floor((top - p.z) * kPixelsPerMetre)); }

LevelPreview::Rgb LevelPreview::Picture::At(int column, int row) const {
    // Outside the picture the answer is black, which a caller cannot tell from a black pixel.
    if (column < 0 || row < 0 || column >= width || row >= height) return {0, 0, 0};
    const uint8_t* px = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4];
    return {px[0], px[1], px[2]};
}

// Fills out only on success and error only on failure. The population flag adds the people and the
// bomb, and also marks locked doors.
bool LevelPreview::DrawScene(platform::Engine& engine, bool population, Picture& out, std::string& error) {
    const Scene scene = Gather(engine);
    // The house's extent: every solid and floor, a metre round.
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (const auto* list : {&scene.floors, &scene.solids, &scene.leaves})
        for (const BoxCollider* b : *list)
            for (int i = 0; i < 8; ++i) {
                const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
                const Vector3 w = b->transform().TransformPoint(b->center + Vector3::Scale(b->size, sign));
                minX = std::fmin(minX, w.x);
                maxX = std::fmax(maxX, w.x);
                minZ = std::fmin(minZ, w.z);
                maxZ = std::fmax(maxZ, w.z);
            }
    // With no boxes the limits are still infinite; collapsing them to the origin gives a picture
    // of 2 by 2 m.
    if (!(minX <= maxX)) minX = maxX = minZ = maxZ = 0.0f;
    Picture picture;
    // Rounding outward before adding the margin keeps both sides whole metres, so the casts below
    // lose nothing. From x -4.3 to 7.2, left is -6 and the width 15.
    picture.left = std::floor(minX) - 1.0f;
    picture.top = std::ceil(maxZ) + 1.0f;
    const float width = std::ceil(maxX) + 1.0f - picture.left, height = picture.top - (std::floor(minZ) - 1.0f);
    // Checked in floats before the casts and the allocation, so an object far away yields an error
    // instead of a giant buffer.
    if (width * kPixelsPerMetre > kMaxSide || height * kPixelsPerMetre > kMaxSide) {
        error = "roomclear: --level-preview: the house spans " + std::to_string(static_cast<int>(width)) + " x " +
                std::to_string(static_cast<int>(height)) + " m, more than a picture of " + std::to_string(kMaxSide) +
                " pixels a side holds";
        return false;
    }
    picture.width = static_cast<int>(width) * kPixelsPerMetre;
    picture.height = static_cast<int>(height) * kPixelsPerMetre;
    picture.rgba.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 255);
    Canvas canvas(picture);
    canvas.FillConvex({{0, 0}, {static_cast<float>(picture.width), 0},
                       {static_cast<float>(picture.width), static_cast<float>(picture.height)},
                       {0, static_cast<float>(picture.height)}},
                      kBackground);

    for (const BoxCollider* b : scene.floors) canvas.FillConvex(canvas.Footprint(*b), kFloor);
    const std::vector<Vector3>& mesh = platform::Navigation::Of(engine).triangles();
    // Three vertices make one triangle; an incomplete group at the end is ignored.
    for (size_t i = 0; i + 2 < mesh.size(); i += 3)
        canvas.FillConvex({canvas.Map(mesh[i]), canvas.Map(mesh[i + 1]), canvas.Map(mesh[i + 2])}, kMesh);
    // Painted after the mesh, so solids cover whatever part of it lies beneath them.
    for (const BoxCollider* b : scene.solids) canvas.FillConvex(canvas.Footprint(*b), kSolid);
    for (const DoorMain* door : scene.doors) DrawDoor(canvas, *door);
    // The leaves over their doorways' boxes; a locked one is drawn bold.
    for (const BoxCollider* b : scene.leaves) {
        const DoorMain* door = b->gameObject().GetComponentInParent<DoorMain>();
        // The lock state shows only along with the population; otherwise each leaf gets the plain
        // colour.
        const bool locked = population && door && door->isLocked;
        canvas.FillConvex(canvas.Footprint(*b), locked ? kLockedLeaf : kLeaf);
        if (locked) canvas.Outline(canvas.Footprint(*b), 3.0f, kLockedLeaf);
    }
    DrawPoints(canvas, engine);
    if (population) DrawPopulation(canvas, engine);
    if (const GameObject* player = engine.FindWithTag(Tags::Player)) DrawPoint(canvas, player->transform(), kStart, 7.0f, true);
    // The canvas still refers to this picture, so nothing may be drawn after the move.
    out = std::move(picture);
    return true;
}

bool LevelPreview::Draw(const SceneTable::Level& level, bool seeded, uint64_t seed, Picture& out, std::string& error) {
    // Must come before the load, so that whatever draws from this generator while loading repeats
    // for the same seed. Without a seed the state is fixed at 1.
    platform::Random::InitState(seeded ? seed : 1);
    platform::Engine engine;
    // The scenes must be registered first, since the level is loaded by its scene index.
    if (platform::AssetError problem = SceneTable::RegisterAll(engine.scenes()); problem.failed()) {
        error = problem.message;
        return false;
    }
    if (!engine.LoadSceneNow(level.sceneIndex, error)) return false;
    // The seeded flag doubles as the population flag: people are drawn only for a seed the caller
    // chose.
    return DrawScene(engine, seeded, out, error);
}

}  // namespace content
