#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"

using namespace platform;
using uitest::UIWorld;

namespace {

TEST(UIHitTest, TopmostFirstByHierarchyAndCanvasOrder) {
    UIWorld world;
    // Three overlapping images: a background, a later sibling over it, and a child of the
    // background, which is still under the later sibling.
    Image* back = UIWorld::ImageAt(world.canvasObject, "back", {300, 300}, {400, 400});
    Image* backChild = UIWorld::ImageAt(&back->gameObject(), "backChild", {200, 200}, {100, 100});
    Image* front = UIWorld::ImageAt(world.canvasObject, "front", {350, 350}, {100, 100});

    // A second canvas drawn over the first by its sorting order, and a third, created last,
    // sorted below both.
    GameObject* overlayObject = GameObject::Create("overlay");
    Canvas* overlay = overlayObject->AddComponent<Canvas>();
    overlay->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    overlay->sortingOrder = 5;
    Image* popup = UIWorld::ImageAt(overlayObject, "popup", {450, 450}, {100, 100});
    GameObject* underObject = GameObject::Create("under");
    Canvas* under = underObject->AddComponent<Canvas>();
    under->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    under->sortingOrder = -1;
    Image* underlay = UIWorld::ImageAt(underObject, "underlay", {300, 300}, {600, 600});

    UISystem& ui = world.ui();
    struct HitCase {
        Vector2 point;
        std::vector<Graphic*> topFirst;
    };
    // backChild sits in back's rect, (100,100)-(500,500): it covers (250,250)-(350,350).
    const HitCase cases[] = {
        {{150, 150}, {back, underlay}},
        {{280, 280}, {backChild, back, underlay}},
        {{349, 349}, {front, backChild, back, underlay}},
        {{450, 450}, {popup, back, underlay}},
        {{550, 550}, {underlay}},
        {{900, 650}, {}},
    };
    std::vector<Graphic*> hits;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.point.x << "," << c.point.y);
        ui.RaycastAll(c.point, hits);
        EXPECT_EQ(hits, c.topFirst);
        EXPECT_EQ(ui.Raycast(c.point), c.topFirst.empty() ? nullptr : c.topFirst.front());
    }
}

TEST(UIHitTest, InactiveDisabledAndNonTargetElementsAreSkipped) {
    UIWorld world;
    Image* back = UIWorld::ImageAt(world.canvasObject, "back", {300, 300}, {400, 400});
    Image* hidden = UIWorld::ImageAt(world.canvasObject, "hidden", {300, 300}, {100, 100});
    Image* off = UIWorld::ImageAt(world.canvasObject, "off", {300, 300}, {100, 100});
    Text* label = world.canvasObject->AddComponent<Text>();   // on the canvas itself: the screen
    label->raycastTarget = false;
    Image* ghost = UIWorld::ImageAt(world.canvasObject, "ghost", {300, 300}, {100, 100});
    ghost->raycastTarget = false;
    // A panel switched off hides its whole subtree.
    RectTransform* panel = UIWorld::Panel(world.canvasObject, "panel", {0, 0}, {1280, 720});
    Image* inPanel = UIWorld::ImageAt(&panel->gameObject(), "inPanel", {300, 300}, {50, 50});

    UISystem& ui = world.ui();
    EXPECT_EQ(ui.Raycast({300, 300}), inPanel);
    panel->gameObject().SetActive(false);
    hidden->gameObject().SetActive(false);
    off->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({300, 300}), back);

    // Outside any canvas nothing is hit, nor is anything under a switched-off canvas.
    GameObject* loose = GameObject::Create("loose");
    loose->AddComponent<RectTransform>()->Stretch();
    loose->AddComponent<Image>();
    EXPECT_EQ(ui.Raycast({1000, 600}), nullptr);
    world.canvas->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({300, 300}), nullptr);
    // Non-finite points hit nothing.
    world.canvas->SetEnabled(true);
    EXPECT_EQ(ui.Raycast({NAN, 300}), nullptr);
}

}  // namespace
