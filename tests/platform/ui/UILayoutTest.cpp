/*
 * Checks where RectTransforms land on the screen and that hit tests see the same rectangles.
 * Coordinates start at the bottom left with y pointing up. ScreenRect works from the transform's
 * present values, while the UI system answers from a snapshot of the layout that is renewed by an
 * engine step or by RefreshLayout. Table cases each build a fresh UIWorld, so no canvas or element
 * carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"

using namespace platform;
using uitest::UIWorld;

namespace {

// Takes the bottom-left corner and the size. The checks are non-fatal, so one run reports every
// component that is off.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// The table fills these fields by position, so their order matters. sizeDelta is added to the span
// between the anchors: with both anchors on one point it is the size itself, and with stretched
// anchors a negative value is a margin.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;   // in a 1280 x 720 parent at scale 1
};

TEST(UILayout, AnchorsPivotSizeAndOffsetPlaceTheRect) {
    // In the margin case the anchors span 1280 x 720, so the size is 1240 x 700, and centring it
    // on (640, 360) puts its corner at (20, 10). With the pivot off the anchor, the rect's
    // top-left sits at (640, 0), so it hangs down to y = -100: nothing clamps it to the parent.
    const LayoutCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335, 100, 50}},
        {"centred with offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {20, -10}, {610, 325, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 80}, {10, 10}, {10, 10, 200, 80}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -10}, {1070, 630, 200, 80}},
        {"pivot off the anchor", {0.5f, 0}, {0.5f, 0}, {0, 1}, {100, 100}, {0, 0}, {640, -100, 100, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretch with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1240, 700}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 5}, {0, 5, 1280, 60}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 640, 720}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIWorld world;
        GameObject* o = GameObject::Create("element");
        o->transform().SetParent(&world.canvasObject->transform(), false);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->sizeDelta = c.sizeDelta;
        r->anchoredPosition = c.anchoredPosition;
        ExpectRect(r->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(UILayout, NestedRectsSitInTheirParentsAndTheSnapshotAgrees) {
    UIWorld world;
    // A 400 x 200 panel in the bottom-left corner, a stretched inset in it, a button at the
    // inset's top-right, and an object with no rect of its own that passes its parent's through.
    RectTransform* panel = UIWorld::Panel(world.canvasObject, "panel", {0, 0}, {400, 200}, {100, 50});
    RectTransform* inset = UIWorld::Panel(&panel->gameObject(), "inset", {0, 0}, {0, 0});
    // These replace the point anchors Panel was given, so the inset follows its parent's size: 400
    // x 200 less 20 each way is 380 x 180, centred at (110, 60).
    inset->anchorMin = {0, 0};
    inset->anchorMax = {1, 1};
    inset->pivot = {0.5f, 0.5f};
    inset->sizeDelta = {-20, -20};
    GameObject* group = GameObject::Create("group");
    group->transform().SetParent(&inset->transform(), false);
    RectTransform* corner = UIWorld::Panel(group, "corner", {1, 1}, {50, 40}, {-5, -5});
    Image* image = corner->gameObject().AddComponent<Image>();

    ExpectRect(panel->ScreenRect(), 100, 50, 400, 200);
    ExpectRect(inset->ScreenRect(), 110, 60, 380, 180);
    // The inset's top-right is (490, 240). The offset of -5 moves the corner's own top-right to
    // (485, 235), and taking off 50 x 40 gives (435, 195). The group in between shifts nothing.
    ExpectRect(corner->ScreenRect(), 435, 195, 50, 40);

    Rect snap;
    ASSERT_TRUE(world.ui().SnapshotRect(*image, snap));
    EXPECT_EQ(snap, corner->ScreenRect());
    EXPECT_EQ(world.ui().Raycast({460, 215}), image);
    // This point is 5 units left of the button but still inside the panel and the inset. Neither
    // has a graphic, so there is nothing to hit.
    EXPECT_EQ(world.ui().Raycast({430, 215}), nullptr);
}

TEST(UILayout, CanvasScalesWithTheScreen) {
    struct ScaleCase {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 uses the width ratio, 1280 / 800 = 1.6, and match 1 the height ratio, 720 / 600 =
    // 1.2. At 0.5 the logarithms are averaged, so ratios of 0.5 and 2 cancel to 1, where a plain
    // average would give 1.25.
    const ScaleCase cases[] = {
        {1600, 1200, 0.0f, 2.0f},
        {1280, 720, 0.0f, 1.6f},
        {1280, 720, 1.0f, 1.2f},
        {1600, 600, 0.5f, std::sqrt(2.0f)},   // twice as wide, as high: the log blend
        {400, 1200, 0.5f, 1.0f},              // half as wide, twice as high
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        UIWorld world;
        world.canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
        world.canvas->referenceResolution = {800, 600};
        world.canvas->matchWidthOrHeight = c.match;
        Screen::SetSize(c.width, c.height);
        // No step comes between the resize and this read, so the factor must follow the current
        // screen size directly.
        EXPECT_NEAR(world.canvas->scaleFactor(), c.scale, 1e-5f);

        // A 100 x 50 element 10 units in from the bottom-right corner grows with the scale and
        // stays pinned to the corner.
        RectTransform* r = UIWorld::Panel(world.canvasObject, "pinned", {1, 0}, {100, 50}, {-10, 10});
        // Size and offset both scale: at 1.6 the element is 160 x 80, its right edge is at 1280 -
        // 16 = 1264 and its bottom at 16.
        const Rect rect = r->ScreenRect();
        const float s = c.scale;
        EXPECT_NEAR(rect.width, 100 * s, 1e-3f);
        EXPECT_NEAR(rect.height, 50 * s, 1e-3f);
        EXPECT_NEAR(rect.xMax(), c.width - 10 * s, 1e-3f);
        EXPECT_NEAR(rect.y, 10 * s, 1e-3f);

        // Hit tests see the same scaled rect.
        Image* image = r->gameObject().AddComponent<Image>();
        Rect snap;
        ASSERT_TRUE(world.ui().SnapshotRect(*image, snap));
        // Compared without a tolerance, so the snapshot has to arrive at exactly the values
        // ScreenRect gives.
        EXPECT_EQ(snap, rect);
        EXPECT_EQ(world.ui().Raycast(rect.center()), image);
    }
}

TEST(UILayout, SnapshotFollowsChangesFromTheNextFrameOrOnRefresh) {
    UIWorld world;
    Button* button = world.ButtonAt("button", {200, 200});
    UISystem& ui = world.ui();
    ASSERT_NE(ui.Raycast({200, 200}), nullptr);

    RectTransform* r = button->GetComponent<RectTransform>();
    r->anchoredPosition = {600, 200};
    // Same frame: the snapshot still has it where it was.
    EXPECT_NE(ui.Raycast({200, 200}), nullptr);
    // Renews the snapshot within the same frame, for code that moves an element and must hit-test
    // it before the next step.
    ui.RefreshLayout();
    EXPECT_EQ(ui.Raycast({200, 200}), nullptr);
    EXPECT_NE(ui.Raycast({600, 200}), nullptr);

    r->anchoredPosition = {900, 200};
    world.engine.Step(0.02f);
    EXPECT_NE(ui.Raycast({900, 200}), nullptr);

    // Switching things off is seen at once.
    button->gameObject().SetActive(false);
    // Neither a step nor a refresh comes before this query, so the active state is checked when
    // asking, unlike positions, which come from the snapshot.
    EXPECT_EQ(ui.Raycast({900, 200}), nullptr);
}

}  // namespace
