// The GL renderer and the UI drawing on a real (offscreen) OpenGL context: what lands in the
// window's pixels for materials, lights, quality presets, post-processing and the UI model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>
#include <vector>
#include <string>

#include "GlTestWindow.h"
#include "content/ActionTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureSource.h"
#include "platform/core/SceneLoadProgress.h"
#include "platform/ui/LoadingCard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"

using namespace platform;
using e2e::GlTestWindow;

namespace {

constexpr int W = GlTestWindow::kWidth;
constexpr int H = GlTestWindow::kHeight;
const Color kSky{0.0f, 0.0f, 1.0f, 1.0f};

class GlWorld : public testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;
    UIRenderer* ui = nullptr;
    Camera* camera = nullptr;
    Color savedAmbient = RenderSettings::ambientLight;

    void SetUp() override {
        Window* window = GlTestWindow::Get();
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << GlTestWindow::error();
        engine = std::make_unique<Engine>();
        Screen::SetSize(W, H);
        const DriverAllocations driver;
        renderer = &GlRenderer::Of(*engine);
        std::string error;
        ASSERT_TRUE(renderer->Initialize(error)) << error;
        renderer->SetOutputSize(W, H);
        ui = &UIRenderer::Of(*engine);
        ASSERT_TRUE(ui->Initialize(window->handle(), window->glContext(), error)) << error;
        // Exact colours: full white ambient shows a material as it is.
        RenderSettings::ambientLight = Color::white();
        QualitySettings::SetLevels({{"Plain", 1.0f, 0, false}});
        camera = CameraAt({0, 0, -3});
    }
    void TearDown() override {
        RenderSettings::ambientLight = savedAmbient;
        RenderSettings::hemisphere = false;
        TextureSource::maker = nullptr;
        if (!engine) return;
        const DriverAllocations driver;
        ui->Shutdown();
        renderer->Shutdown();
        engine.reset();
        Screen::SetSize(1280, 720);
    }

    Camera* CameraAt(Vector3 at, Quaternion facing = Quaternion::identity()) {
        GameObject* o = GameObject::Create("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition(at);
        o->transform().SetRotation(facing);
        Camera* c = o->AddComponent<Camera>();
        c->backgroundColor = kSky;
        return c;
    }
    MeshRenderer* Shape(PrimitiveType type, Vector3 at, Color color, Vector3 scale = {1, 1, 1}) {
        GameObject* o = GameObject::Create("shape");
        o->transform().SetPosition(at);
        o->transform().localScale = scale;
        o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreatePrimitive(type);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->sharedMaterial = Material::Create("paint", color);
        return r;
    }
    Light* LightOf(Light::Type type, Vector3 at, Quaternion facing = Quaternion::identity()) {
        GameObject* o = GameObject::Create("light");
        o->transform().SetPosition(at);
        o->transform().SetRotation(facing);
        Light* l = o->AddComponent<Light>();
        l->type = type;
        return l;
    }
    GlTestWindow::Frame Draw() {
        engine->Step(1.0f / 60.0f);
        return GlTestWindow::Read();
    }
    // The pixel where a world point lands.
    static GlTestWindow::Pixel At(const GlTestWindow::Frame& f, const Camera& c, Vector3 world) {
        const Vector3 s = c.WorldToScreenPoint(world);
        return f.At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(GlWorld, DrawsActiveRenderersInTheirColoursThroughTheMainCamera) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    MeshRenderer* hidden = Shape(PrimitiveType::Cube, {-1.6f, 0, 0}, Color::green(), {0.5f, 0.5f, 0.5f});
    hidden->gameObject().layer = 5;
    camera->cullingMask = ~(1u << 5);   // the camera does not draw layer 5
    MeshRenderer* off = Shape(PrimitiveType::Cube, {1.6f, 0, 0}, Color::green(), {0.5f, 0.5f, 0.5f});
    off->gameObject().SetActive(false);

    const GlTestWindow::Frame f = Draw();
    ASSERT_EQ(f.width, W);
    ASSERT_EQ(f.height, H);
    const GlTestWindow::Pixel centre = f.At(W / 2, H / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    const GlTestWindow::Pixel corner = f.At(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255);   // the camera's background
    EXPECT_EQ(At(f, *camera, {-1.6f, 0, 0}).b, 255);
    EXPECT_EQ(At(f, *camera, {1.6f, 0, 0}).b, 255);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);

    // Without a main camera nothing is drawn.
    camera->gameObject().tag = "Untagged";
    const GlTestWindow::Frame none = Draw();
    EXPECT_FALSE(renderer->lastFrame().drewCamera);
    EXPECT_EQ(none.At(W / 2, H / 2).r, 0);
}

TEST_F(GlWorld, TheDirectionalLightShadesFacesByTheirNormals) {
    RenderSettings::ambientLight = Color::black();
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::white());
    Light* sun = LightOf(Light::Type::Directional, {0, 5, 0});
    struct Case {
        float yaw;   // of the light, which shines along its forward
        int level;   // on the face turned to the camera: 255 × cos(yaw)
    };
    for (const Case c : {Case{0.0f, 255}, Case{60.0f, 128}, Case{90.0f, 0}, Case{180.0f, 0}}) {
        SCOPED_TRACE(c.yaw);
        sun->transform().SetRotation(Quaternion::Euler(0.0f, c.yaw, 0.0f));
        EXPECT_NEAR(Draw().At(W / 2, H / 2).r, c.level, 2);
    }
    sun->intensity = 0.5f;
    sun->transform().SetRotation(Quaternion::identity());
    EXPECT_NEAR(Draw().At(W / 2, H / 2).r, 128, 2);
}

TEST_F(GlWorld, PointLightsReachOnlyAsFarAsTheirRange) {
    RenderSettings::ambientLight = Color::black();
    camera->transform().SetPosition({0, 0, 0});
    Shape(PrimitiveType::Quad, {0, 0, 5}, Color::white(), {20, 20, 1});
    Light* bulb = LightOf(Light::Type::Point, {0, 0, 4});
    bulb->range = 2.0f;
    bulb->color = Color::red();
    const GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->lastFrame().pointLights, 1);
    const GlTestWindow::Pixel near = At(f, *camera, {0, 0, 5});
    EXPECT_GT(near.r, 100);            // one metre away, straight on
    EXPECT_EQ(near.g, 0);              // in the light's colour
    EXPECT_EQ(At(f, *camera, {3, 0, 5}).r, 0);   // 3.2 m from it: past the range
    EXPECT_LT(At(f, *camera, {1.2f, 0, 5}).r, near.r);

    bulb->range = 8.0f;
    EXPECT_GT(At(Draw(), *camera, {3, 0, 5}).r, 0);
}

// Pixels that are neither the shape's colour nor the background: the blended edge.
int EdgePixels(const GlTestWindow::Frame& f) {
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int r = f.At(x, y).r;
            n += r > 20 && r < 235 ? 1 : 0;
        }
    return n;
}

TEST_F(GlWorld, QualityPresetsScaleTheSceneAndMultisampleIt) {
    GameObject* tilted = &Shape(PrimitiveType::Cube, {0, 0, 0}, Color::white())->gameObject();
    tilted->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 25.0f));
    camera->backgroundColor = Color::black();

    QualitySettings::SetLevels({{"Sharp", 1.0f, 0, true}, {"Smooth", 1.0f, 4, true}, {"Half", 0.5f, 0, false}});
    QualitySettings::SetQualityLevel(0);
    const GlTestWindow::Frame sharp = Draw();
    EXPECT_EQ(renderer->lastFrame().sceneWidth, W);
    EXPECT_EQ(renderer->lastFrame().samples, 0);
    EXPECT_EQ(EdgePixels(sharp), 0);

    QualitySettings::SetQualityLevel(1);
    const GlTestWindow::Frame smooth = Draw();
    ASSERT_GE(renderer->maxSamples(), 2);
    EXPECT_EQ(renderer->lastFrame().samples, std::min(4, renderer->maxSamples()));
    EXPECT_GT(EdgePixels(smooth), 40);

    QualitySettings::SetQualityLevel(2);
    const GlTestWindow::Frame half = Draw();
    EXPECT_EQ(renderer->lastFrame().sceneWidth, W / 2);
    EXPECT_EQ(renderer->lastFrame().sceneHeight, H / 2);
    EXPECT_EQ(half.width, W);   // stretched back over the whole window
    EXPECT_GT(EdgePixels(half), 0);
}

TEST_F(GlWorld, MultisampledPicturesReachTheWindowWholeOrStretched) {
    GameObject* tilted = &Shape(PrimitiveType::Cube, {0, 0, 0}, Color::white())->gameObject();
    tilted->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 25.0f));
    camera->backgroundColor = Color::black();
    // At the window's size the post pass reads the samples itself; scaled, they are resolved
    // and stretched. Either way: the shape, the background and blended edges.
    QualitySettings::SetLevels({{"Whole", 1.0f, 4, true}, {"Stretched", 0.5f, 4, true}});
    for (const int level : {0, 1, 0}) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        const GlTestWindow::Frame f = Draw();
        EXPECT_EQ(renderer->lastFrame().samples, std::min(4, renderer->maxSamples()));
        EXPECT_EQ(renderer->lastFrame().sceneWidth, level == 0 ? W : W / 2);
        EXPECT_EQ(f.At(W / 2, H / 2).r, 255);
        EXPECT_EQ(f.At(2, 2).r, 0);
        EXPECT_GT(EdgePixels(f), level == 0 ? 40 : 20);
    }
}

// The mean of the red channel: an edge filter may move colour across an edge, never add or take
// away light.
double MeanRed(const GlTestWindow::Frame& f) {
    double sum = 0.0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) sum += f.At(x, y).r;
    return sum / (f.width * f.height);
}

TEST_F(GlWorld, SmoothedEdgesBlendSlantedEdgesAndKeepEverythingElse) {
    MeshRenderer* cube = Shape(PrimitiveType::Cube, {0, 0, 0}, Color::white());
    camera->backgroundColor = Color::black();
    QualitySettings::SetLevels({{"Sharp", 1.0f, 0, true},
                                {"Smoothed", 1.0f, 0, true, false, true},
                                {"Stretched", 0.5f, 0, true, false, true},
                                {"Sampled", 1.0f, 4, true, false, true}});

    // Straight on, the square's edges run along the pixels: they stay as they are, and only its
    // corners are rounded off.
    QualitySettings::SetQualityLevel(0);
    const GlTestWindow::Frame square = Draw();
    QualitySettings::SetQualityLevel(1);
    const GlTestWindow::Frame squareSmoothed = Draw();
    EXPECT_TRUE(renderer->lastFrame().smoothEdges);
    EXPECT_EQ(renderer->lastFrame().samples, 0);
    int left = W, right = -1, bottom = H, top = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (square.At(x, y).r == 255) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    ASSERT_GT(right - left, 20);
    int moved = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (squareSmoothed.At(x, y).r == square.At(x, y).r) continue;
            ++moved;
            const int dx = std::min(std::abs(x - left), std::abs(x - right));
            const int dy = std::min(std::abs(y - bottom), std::abs(y - top));
            EXPECT_LE(std::max(dx, dy), 2) << x << "," << y << " is no corner of the square";
        }
    EXPECT_GT(moved, 0);

    cube->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 25.0f));
    QualitySettings::SetQualityLevel(0);
    const GlTestWindow::Frame sharp = Draw();
    ASSERT_EQ(EdgePixels(sharp), 0);
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        const GlTestWindow::Frame f = Draw();
        EXPECT_TRUE(renderer->lastFrame().smoothEdges);
        EXPECT_GT(EdgePixels(f), level == 1 ? 40 : 20);   // the slanted edges blended
        EXPECT_EQ(f.At(W / 2, H / 2).r, 255);              // flat colour kept exactly
        EXPECT_EQ(f.At(2, 2).r, 0);
        if (level == 1) {
            EXPECT_NEAR(MeanRed(f), MeanRed(sharp), 0.01 * MeanRed(sharp));
        }
    }
    // Samples already smooth the edges: the filter stays out of their way.
    QualitySettings::SetQualityLevel(3);
    Draw();
    EXPECT_EQ(renderer->lastFrame().samples, std::min(4, renderer->maxSamples()));
    EXPECT_FALSE(renderer->lastFrame().smoothEdges);
}

TEST_F(GlWorld, PostProcessingFollowsTheVolume) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red(), {8, 8, 1});   // fills the view
    PostProcessVolume* volume = GameObject::Create("volume")->AddComponent<PostProcessVolume>();
    PostProcessProfile& p = *volume->profile;

    p.vignette.intensity = 0.0f;
    GlTestWindow::Frame f = Draw();
    EXPECT_FALSE(renderer->lastFrame().vignette);
    EXPECT_EQ(f.At(1, 1).r, 255);

    p.vignette.intensity = 1.0f;
    f = Draw();
    EXPECT_TRUE(renderer->lastFrame().vignette);
    EXPECT_LT(f.At(1, 1).r, 10);             // the edges go to the vignette's colour
    EXPECT_EQ(f.At(W / 2, H / 2).r, 255);    // the middle keeps its own
    volume->weight = 0.0f;
    EXPECT_EQ(Draw().At(1, 1).r, 255);       // a volume of no weight does nothing
    volume->weight = 1.0f;
    p.vignette.intensity = 0.0f;

    p.colorGrading.enabled = true;
    p.colorGrading.saturation = -100.0f;
    f = Draw();
    EXPECT_TRUE(renderer->lastFrame().colorGrading);
    const GlTestWindow::Pixel grey = f.At(W / 2, H / 2);
    EXPECT_NEAR(grey.r, grey.g, 1);
    EXPECT_NEAR(grey.g, grey.b, 1);
    p.colorGrading.enabled = false;

    p.grain.enabled = true;
    p.grain.intensity = 1.0f;
    f = Draw();
    EXPECT_TRUE(renderer->lastFrame().grain);
    int differing = 0;
    for (int x = 1; x < W; ++x) differing += f.At(x, H / 2).r != f.At(x - 1, H / 2).r ? 1 : 0;
    EXPECT_GT(differing, W / 4);
    p.grain.enabled = false;
    f = Draw();
    for (int x = 1; x < W; ++x) ASSERT_EQ(f.At(x, H / 2).r, 255);

    // A local volume counts only around its colliders; with none it applies nowhere.
    volume->isGlobal = false;
    p.vignette.intensity = 1.0f;
    EXPECT_EQ(Draw().At(1, 1).r, 255);
}

// A camera of higher depth than the main one draws the frame instead of it (the under-door
// view), with the volumes around it, not around the main camera; disabled, the main one is back.
TEST_F(GlWorld, TheEnabledCameraOfHighestDepthDrawsWithTheVolumesAroundIt) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    GameObject* feed = GameObject::Create("feed");
    feed->transform().SetPosition({20, 0, -3});
    Camera* view = feed->AddComponent<Camera>();
    view->depth = 1.0f;
    view->backgroundColor = Color::green();
    GameObject* around = GameObject::Create("around the view");
    around->transform().SetPosition({20, 0, -3});
    around->AddComponent<BoxCollider>()->size = {2, 2, 2};
    PostProcessVolume* local = around->AddComponent<PostProcessVolume>();
    local->isGlobal = false;
    local->profile->vignette.intensity = 1.0f;

    GlTestWindow::Frame f = Draw();
    EXPECT_TRUE(renderer->lastFrame().drewCamera);
    EXPECT_EQ(f.At(W / 2, H / 2).g, 255);     // the view's background: the cube is out of its sight
    EXPECT_EQ(f.At(W / 2, H / 2).r, 0);
    EXPECT_TRUE(renderer->lastFrame().vignette);
    EXPECT_LT(f.At(1, 1).g, 10);

    view->depth = -1.0f;                      // below the main camera: the main one draws
    f = Draw();
    EXPECT_EQ(f.At(W / 2, H / 2).r, 255);
    EXPECT_FALSE(renderer->lastFrame().vignette);
    view->depth = 1.0f;
    view->SetEnabled(false);
    f = Draw();
    EXPECT_EQ(f.At(W / 2, H / 2).r, 255);
    EXPECT_EQ(f.At(1, 1).b, 255);
    EXPECT_FALSE(renderer->lastFrame().vignette);
}

TEST_F(GlWorld, MeshesRebuiltInPlaceAreUploadedAgain) {
    MeshRenderer* r = Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    Draw();
    const int uploads = renderer->meshCache().uploads();
    Draw();
    EXPECT_EQ(renderer->meshCache().uploads(), uploads);   // unchanged: kept

    // Move every vertex of this renderer's own copy 2 m to the right.
    Mesh& mesh = r->gameObject().GetComponent<MeshFilter>()->mesh();
    for (Vector3& v : mesh.vertices) v.x += 2.0f;
    const GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->meshCache().uploads(), uploads + 1);
    EXPECT_EQ(f.At(W / 2, H / 2).b, 255);           // gone from the middle
    EXPECT_EQ(At(f, *camera, {2, 0, -0.5f}).r, 255);  // drawn where it moved
}

TEST_F(GlWorld, LampsLightOnlyTheRoomsTheyShareWithASurface) {
    RenderSettings::ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
    camera->transform().SetPosition({0, 0, 0});
    constexpr uint32_t kHall = 1u << 1, kKitchen = 1u << 2;
    // Two walls side by side, as close to the lamp as each other: a thin wall between two
    // rooms. Only the rooms decide.
    MeshRenderer* hall = Shape(PrimitiveType::Quad, {-1.2f, 0, 5}, Color::white(), {2, 2, 1});
    MeshRenderer* kitchen = Shape(PrimitiveType::Quad, {1.2f, 0, 5}, Color::white(), {2, 2, 1});
    hall->roomMask = kHall;
    kitchen->roomMask = kKitchen;
    Light* lamp = LightOf(Light::Type::Point, {0, 0, 4});
    lamp->range = 4.0f;
    lamp->roomMask = kHall;

    GlTestWindow::Frame f = Draw();
    EXPECT_GT(At(f, *camera, {-1.2f, 0, 5}).r, 51 + 40);
    EXPECT_NEAR(At(f, *camera, {1.2f, 0, 5}).r, 51, 1);   // ambient only

    kitchen->roomMask = kHall | kKitchen;   // a doorway piece stands in both
    f = Draw();
    EXPECT_GT(At(f, *camera, {1.2f, 0, 5}).r, 51 + 40);
    lamp->roomMask = 0;                     // a lamp of no room lights nothing
    EXPECT_NEAR(At(Draw(), *camera, {-1.2f, 0, 5}).r, 51, 1);
}

TEST_F(GlWorld, EachRendererTakesItsEightNearestLightsNotTheFirstMet) {
    RenderSettings::ambientLight = Color::black();
    camera->transform().SetPosition({0, 0, 0});
    Shape(PrimitiveType::Quad, {0, 0, 5}, Color::white(), {4, 4, 1});
    // The red one is met first but is the furthest of nine that all reach the wall.
    Light* far = LightOf(Light::Type::Point, {0, 0, 1});
    far->color = Color::red();
    far->range = 10.0f;
    for (int i = 0; i < GlRenderer::kMaxPointLights; ++i) {
        Light* l = LightOf(Light::Type::Point, {-1.4f + 0.4f * static_cast<float>(i), 0, 4});
        l->color = Color::green();
        l->intensity = 0.1f;
        l->range = 3.0f;
    }
    const GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->lastFrame().pointLights, 9);
    EXPECT_EQ(At(f, *camera, {0, 0, 5}).r, 0);
    EXPECT_GT(At(f, *camera, {0, 0, 5}).g, 0);
}

// Chemical lights dropped all over the floor, then a flash going off against the wall: the flash
// is the light made last, and still lights the wall it is nearest, however many lights came first.
TEST_F(GlWorld, AFlashMadeAfterManyChemicalLightsStillLightsTheWallNearIt) {
    for (const int lights : {20, GlRenderer::kMaxSceneLights + 10}) {
        SCOPED_TRACE(lights);
        RenderSettings::ambientLight = Color::black();
        camera->transform().SetPosition({0, 0, 0});
        MeshRenderer* wall = Shape(PrimitiveType::Quad, {0, 0, 5}, Color::white(), {4, 4, 1});
        std::vector<GameObject*> made{&wall->gameObject()};
        for (int i = 0; i < lights; ++i) {
            // Behind the camera, farther from it than the flash, yet reaching the wall.
            Light* chem = LightOf(Light::Type::Point, {-2.0f + 0.03f * static_cast<float>(i), -0.5f, -5.5f});
            chem->color = Color::green();
            chem->intensity = 0.05f;
            chem->range = 12.0f;
            made.push_back(&chem->gameObject());
        }
        Light* flash = LightOf(Light::Type::Point, {0, 0, 4.5f});
        flash->color = Color::red();
        flash->intensity = 4.0f;
        flash->range = 2.0f;
        made.push_back(&flash->gameObject());
        const GlTestWindow::Frame f = Draw();
        EXPECT_EQ(renderer->lastFrame().pointLights, std::min(lights + 1, GlRenderer::kMaxSceneLights));
        EXPECT_GT(At(f, *camera, {0, 0, 5}).r, 100);
        EXPECT_GT(At(f, *camera, {0, 0, 5}).g, 0) << "the chemical lights still count, the nearest of them";
        for (GameObject* o : made) Destroy(o);
        Draw();
    }
}

TEST_F(GlWorld, HemisphereAmbientAndUnlitMaterials) {
    RenderSettings::hemisphere = true;
    RenderSettings::ambientSky = Color::red();
    RenderSettings::ambientGround = Color::blue();
    camera->transform().SetPosition({0, 4, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));   // looking down
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::white(), {2, 2, 2});
    MeshRenderer* lamp = Shape(PrimitiveType::Sphere, {1.6f, 0, 0}, Color{0.9f, 0.8f, 0.1f, 1.0f}, {0.6f, 0.6f, 0.6f});
    lamp->sharedMaterial->unlit = true;

    GlTestWindow::Frame f = Draw();
    const GlTestWindow::Pixel top = At(f, *camera, {0, 1, 0});   // facing up: the sky's colour
    EXPECT_NEAR(top.r, 255, 1);
    EXPECT_NEAR(top.b, 0, 1);
    const GlTestWindow::Pixel bulb = At(f, *camera, {1.6f, 0.3f, 0});
    EXPECT_NEAR(bulb.r, 230, 1);
    EXPECT_NEAR(bulb.g, 204, 1);
    EXPECT_NEAR(bulb.b, 26, 1);

    camera->transform().SetPosition({0, -4, 0});
    camera->transform().SetRotation(Quaternion::Euler(-90, 0, 0));  // from below
    const GlTestWindow::Pixel bottom = At(Draw(), *camera, {0, -1, 0});
    EXPECT_NEAR(bottom.r, 0, 1);
    EXPECT_NEAR(bottom.b, 255, 1);
}

// Two by two black and white cells: one repeat of the material's tiling holds four cells.
TexturePtr Checker(std::string_view name) {
    if (name != "checker") return nullptr;
    auto t = std::make_shared<Texture>("checker", 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = t->Pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    t->BuildMipmaps();
    return t;
}

TEST_F(GlWorld, TexturesRepeatByTheMetreAndMovingPiecesCarryTheirPattern) {
    TextureSource::maker = &Checker;
    camera->transform().SetPosition({0, 0, 0});
    MeshRenderer* wall = Shape(PrimitiveType::Quad, {0, 0, 5}, Color::white(), {4, 3, 1});
    wall->sharedMaterial->textureName = "checker";
    wall->sharedMaterial->tiling = 2.0f;   // cells of a metre
    wall->isStatic = true;

    GlTestWindow::Frame f = Draw();
    const int cell = At(f, *camera, {0.5f, 0.5f, 5}).r;
    EXPECT_TRUE(cell < 20 || cell > 235) << cell;   // a cell (sampled a little off its centre)
    EXPECT_NEAR(At(f, *camera, {1.5f, 0.5f, 5}).r, 255 - cell, 20);   // the next cell along
    EXPECT_NEAR(At(f, *camera, {-1.5f, 0.5f, 5}).r, cell, 20);        // a repeat further on
    EXPECT_EQ(renderer->lastFrame().textureUploads, 1);
    Draw();
    EXPECT_EQ(renderer->lastFrame().textureUploads, 0);
    EXPECT_EQ(renderer->textureCache().size(), 1u);

    // A static piece moved shows the world's pattern; a moving one keeps its own.
    wall->transform().SetPosition({1, 0, 5});
    EXPECT_NEAR(At(Draw(), *camera, {1.5f, 0.5f, 5}).r, 255 - cell, 20);
    wall->isStatic = false;
    wall->transform().SetPosition({0, 0, 5});
    const int own = At(Draw(), *camera, {0.5f, 0.5f, 5}).r;
    wall->transform().SetPosition({1, 0, 5});
    EXPECT_NEAR(At(Draw(), *camera, {1.5f, 0.5f, 5}).r, own, 20);

    // A name no source knows is drawn in the colour alone, and not asked for again.
    wall->sharedMaterial->textureName = "nothing";
    wall->sharedMaterial->texture = nullptr;
    EXPECT_EQ(At(Draw(), *camera, {1.5f, 0.5f, 5}).r, 255);
    EXPECT_TRUE(wall->sharedMaterial->textureName.empty());
}

TEST_F(GlWorld, AnUploadedTextureIsKeptOnlyOnTheGpuAndSharedByName) {
    TextureSource::maker = &Checker;
    camera->transform().SetPosition({0, 0, 0});
    MeshRenderer* left = Shape(PrimitiveType::Quad, {-2, 0, 5}, Color::white(), {3, 3, 1});
    MeshRenderer* right = Shape(PrimitiveType::Quad, {2, 0, 5}, Color::white(), {3, 3, 1});
    for (MeshRenderer* r : {left, right}) {
        r->sharedMaterial->textureName = "checker";
        r->sharedMaterial->tiling = 2.0f;
        r->isStatic = true;
    }
    std::weak_ptr<const Texture> picture = Checker("checker");
    right->sharedMaterial->texture = picture.lock();   // a picture handed over by code
    const GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->lastFrame().textureUploads, 1);
    EXPECT_EQ(renderer->textureCache().size(), 1u);
    // Both drawn with the one GPU copy, and neither material holds the bytes any more.
    for (const Vector3 at : {Vector3{-2.5f, 0.5f, 5}, Vector3{1.5f, 0.5f, 5}}) {
        const int cell = At(f, *camera, at).r;
        EXPECT_TRUE(cell < 20 || cell > 235) << cell;
    }
    EXPECT_EQ(left->sharedMaterial->texture, nullptr);
    EXPECT_EQ(right->sharedMaterial->texture, nullptr);
    EXPECT_TRUE(picture.expired());
}

TEST_F(GlWorld, StaticMeshesUploadOnceAndPiecesOutOfViewAreNotDrawn) {
    MeshRenderer* still = Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    MeshPtr mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    mesh->isStatic = true;
    still->gameObject().GetComponent<MeshFilter>()->sharedMesh = mesh;
    Shape(PrimitiveType::Cube, {0, 0, -6}, Color::green());   // behind the camera
    Shape(PrimitiveType::Cube, {40, 0, 0}, Color::green());   // far off to the side

    Draw();
    const int fingerprints = renderer->meshCache().fingerprints();
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
    EXPECT_EQ(renderer->lastFrame().culled, 2);
    EXPECT_EQ(renderer->lastFrame().triangles, 12);
    EXPECT_EQ(renderer->lastFrame().meshUploads, 0);
    // Only the two others are checked each frame; the static one is trusted.
    EXPECT_EQ(renderer->meshCache().fingerprints(), fingerprints + 3 * 2);

    // Culling uses the uploaded vertices, so a mesh whose bounds field was never worked out
    // is still drawn where it is.
    auto bare = std::make_shared<Mesh>("bare");
    bare->vertices = {{-0.5f, -0.5f, 3}, {-0.5f, 0.5f, 3}, {0.5f, -0.5f, 3}};
    bare->triangles = {0, 1, 2};
    still->gameObject().GetComponent<MeshFilter>()->sharedMesh = bare;
    Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
}

// A static piece as a level builds it: a mesh that never changes, a material shared with others.
MeshRenderer* Piece(MeshRenderer* r, const MeshPtr& mesh, const MaterialPtr& material) {
    r->gameObject().GetComponent<MeshFilter>()->sharedMesh = mesh;
    r->sharedMaterial = material;
    r->isStatic = true;
    return r;
}

TEST_F(GlWorld, StaticPiecesOfOneMaterialAndRoomAreDrawnAsOneAndLookTheSame) {
    RenderSettings::ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
    LightOf(Light::Type::Directional, {0, 5, 0}, Quaternion::Euler(30, 40, 0));
    MeshPtr cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    cube->isStatic = true;
    const MaterialPtr paint = Material::Create("paint", Color::white());
    // Turned, stretched and one mirrored: each kind of pose the merge must carry over.
    const Vector3 at[] = {{-1.5f, 0, 1}, {0, 0, 1}, {1.5f, 0, 1}};
    MeshRenderer* pieces[3];
    for (int i = 0; i < 3; ++i) {
        pieces[i] = Piece(Shape(PrimitiveType::Cube, at[i], Color::white(), {0.8f, i == 2 ? -0.8f : 1.1f, 0.8f}),
                          cube, paint);
        pieces[i]->transform().SetRotation(Quaternion::Euler(10.0f * i, 35, 0));
        pieces[i]->isStatic = false;
    }
    const GlTestWindow::Frame alone = Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 3);
    EXPECT_EQ(renderer->lastFrame().batches, 0);

    for (MeshRenderer* p : pieces) p->isStatic = true;
    const GlTestWindow::Frame merged = Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
    EXPECT_EQ(renderer->lastFrame().batches, 1);
    EXPECT_EQ(renderer->lastFrame().mergedPieces, 3);
    EXPECT_EQ(renderer->lastFrame().triangles, 36);
    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const GlTestWindow::Pixel a = alone.At(x, y), b = merged.At(x, y);
            // A pixel on a silhouette may fall either way; the faces themselves must not change.
            if (std::abs(a.b - b.b) > 100) continue;
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g)});
        }
    EXPECT_LE(worst, 2);
    const int builds = renderer->staticBatches().builds();
    Draw();
    EXPECT_EQ(renderer->staticBatches().builds(), builds) << "nothing changed, nothing built";

    // A piece moved is drawn where it now stands.
    pieces[0]->transform().SetPosition({-1.5f, 5, 1});
    GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->staticBatches().builds(), builds + 1);
    EXPECT_EQ(At(f, *camera, at[0]).b, 255) << "the old place shows the sky";
    EXPECT_EQ(renderer->lastFrame().mergedPieces, 3);

    // Another room, or a see-through material, keeps a piece apart; a group of one is drawn alone.
    pieces[0]->transform().SetPosition(at[0]);
    pieces[1]->roomMask = 1u << 2;
    Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 2);
    EXPECT_EQ(renderer->lastFrame().mergedPieces, 2);
    pieces[1]->roomMask = ~0u;
    paint->color.a = 0.5f;
    Draw();
    EXPECT_EQ(renderer->lastFrame().batches, 0);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 3);
    paint->color.a = 1.0f;

    // A batch out of view is culled as one.
    camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Draw();
    EXPECT_EQ(renderer->lastFrame().drawCalls, 0);
    EXPECT_EQ(renderer->lastFrame().culled, 1);
}

TEST_F(GlWorld, MergedStaticPiecesCastTheSunsShadow) {
    RenderSettings::ambientLight = Color::black();
    camera->transform().SetPosition({0, 6, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    MeshPtr cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    cube->isStatic = true;
    const MaterialPtr floorPaint = Material::Create("floor", Color::white());
    const MaterialPtr boxPaint = Material::Create("box", Color::white());
    // The floor in two halves, and the box with a twin far off: two batches.
    Piece(Shape(PrimitiveType::Cube, {-2.5f, -0.5f, 0}, Color::white(), {5, 1, 10}), cube, floorPaint);
    Piece(Shape(PrimitiveType::Cube, {2.5f, -0.5f, 0}, Color::white(), {5, 1, 10}), cube, floorPaint);
    Piece(Shape(PrimitiveType::Cube, {0, 0.5f, 0}, Color::white()), cube, boxPaint);
    Piece(Shape(PrimitiveType::Cube, {30, 0.5f, 30}, Color::white()), cube, boxPaint);
    LightOf(Light::Type::Directional, {0, 5, 0}, Quaternion::Euler(60, 0, 0));
    QualitySettings::SetLevels({{"Shadows", 1.0f, 0, true}});
    const GlTestWindow::Frame f = Draw();
    EXPECT_EQ(renderer->staticBatches().size(), 2u);
    EXPECT_TRUE(renderer->lastFrame().shadowMap);
    EXPECT_NEAR(At(f, *camera, {0, 0, -0.8f}).r, 221, 3);
    EXPECT_LT(At(f, *camera, {0, 0, 0.8f}).r, 10);
}

TEST_F(GlWorld, TheSunCastsTheShadowOfStaticPiecesWhenThePresetHasShadows) {
    RenderSettings::ambientLight = Color::black();
    camera->transform().SetPosition({0, 6, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));   // looking down
    MeshRenderer* floor = Shape(PrimitiveType::Cube, {0, -0.5f, 0}, Color::white(), {10, 1, 10});
    MeshRenderer* box = Shape(PrimitiveType::Cube, {0, 0.5f, 0}, Color::white());
    floor->isStatic = box->isStatic = true;
    // Down at 60 degrees, towards +z: the box's shadow reaches about 1.08 m along +z.
    LightOf(Light::Type::Directional, {0, 5, 0}, Quaternion::Euler(60, 0, 0));
    const Vector3 shade{0, 0, 0.8f}, sunny{0, 0, -0.8f};

    QualitySettings::SetLevels({{"Shadows", 1.0f, 0, true}});
    GlTestWindow::Frame f = Draw();
    EXPECT_TRUE(renderer->lastFrame().shadowMap);
    EXPECT_NEAR(At(f, *camera, sunny).r, 221, 3);   // 255 × cos 30
    EXPECT_LT(At(f, *camera, shade).r, 10);
    EXPECT_NEAR(At(f, *camera, {0, 0, 1.4f}).r, 221, 3);   // past the shadow's end
    // Drawn once; again only when a static caster moves.
    const int renders = renderer->shadowMapRenders();
    Draw();
    Shape(PrimitiveType::Sphere, {3, 1, 3}, Color::white())->gameObject();   // moving pieces cast none
    Draw();
    EXPECT_EQ(renderer->shadowMapRenders(), renders);
    box->transform().SetPosition({0, 0.5f, -3});
    f = Draw();
    EXPECT_EQ(renderer->shadowMapRenders(), renders + 1);
    EXPECT_NEAR(At(f, *camera, shade).r, 221, 3);

    // Without the flag: no map, no shadow, and the sun lights only what is outdoors.
    box->transform().SetPosition({0, 0.5f, 0});
    QualitySettings::SetLevels({{"Plain", 1.0f, 0, false}});
    f = Draw();
    EXPECT_FALSE(renderer->lastFrame().shadowMap);
    EXPECT_NEAR(At(f, *camera, shade).r, 221, 3);
    floor->roomMask = 1u << 1;
    EXPECT_EQ(At(Draw(), *camera, sunny).r, 0);
}

TEST_F(GlWorld, DynamicResolutionDropsTheScaleWhileFramesRunOverAndClimbsBack) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    QualitySettings::SetLevels({{"Fitted", 1.0f, 0, false, true}});
    renderer->frameBudgetMs = 1e-4f;   // every frame is over
    for (int i = 0; i < 200; ++i) Draw();
    EXPECT_FLOAT_EQ(renderer->lastFrame().dynamicScale, GlRenderer::kMinDynamicScale);
    EXPECT_EQ(renderer->lastFrame().sceneWidth, W / 2);
    EXPECT_EQ(Draw().At(W / 2, H / 2).r, 255);   // still the whole picture, stretched

    renderer->frameBudgetMs = 1e6f;    // every frame has room
    for (int i = 0; i < 200; ++i) Draw();
    EXPECT_FLOAT_EQ(renderer->lastFrame().dynamicScale, 1.0f);
    EXPECT_EQ(renderer->lastFrame().sceneWidth, W);

    // A preset without it keeps its scale whatever the frames cost.
    renderer->frameBudgetMs = 1e-4f;
    QualitySettings::SetLevels({{"Fixed", 1.0f, 0, false, false}});
    for (int i = 0; i < 60; ++i) Draw();
    EXPECT_EQ(renderer->lastFrame().sceneWidth, W);
}

TEST_F(GlWorld, ASceneLoadMakesItsTexturesBeforeTheFirstFrame) {
    TextureSource::maker = &Checker;
    std::vector<SceneLoadProgress::Stage> stages;
    engine->scenes().onProgress = [&](const SceneLoadProgress& p) { stages.push_back(p.stage); };
    engine->scenes().Register(3, "checkered", [this](Engine&, std::string&) {
        Shape(PrimitiveType::Quad, {0, 0, 5}, Color::white(), {4, 3, 1})->sharedMaterial->textureName = "checker";
        return true;
    });
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(3, error)) << error;
    EXPECT_EQ(renderer->textureCache().size(), 1u);
    using Stage = SceneLoadProgress::Stage;
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::Assets, Stage::Bake, Stage::Textures, Stage::Done}));
    Draw();
    EXPECT_EQ(renderer->lastFrame().textureUploads, 0);
}

TEST_F(GlWorld, TheLoadingCardShowsHowFarTheLoadHasGot) {
    ASSERT_TRUE(LoadingCard::Draw(W, H, "TestRoom", 0.5f));
    const GlTestWindow::Frame f = GlTestWindow::Read();
    const int barY = static_cast<int>(H * (1.0f - 0.56f)) - 1;   // from the bottom
    const GlTestWindow::Pixel done = f.At(W * 3 / 10, barY), toGo = f.At(W * 7 / 10, barY);
    EXPECT_GT(done.r, 180);   // the filled part, gold
    EXPECT_LT(toGo.r, 80);    // the rest, slate
    EXPECT_NEAR(f.At(2, 2).r, 15, 3);   // the card's dark ground
}

class UIDrawing : public GlWorld {
protected:
    GameObject* canvasObject = nullptr;

    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped()) return;
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        Canvas* canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        camera->backgroundColor = Color::white();
    }
    Image* FullScreen(Color color) {
        GameObject* o = GameObject::Create("fade");
        o->transform().SetParent(&canvasObject->transform(), false);
        o->AddComponent<RectTransform>()->Stretch();
        Image* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
};

TEST_F(UIDrawing, AFullScreenImageCoversEverythingForTheFade) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
    Image* fade = FullScreen(Color::black());
    GlTestWindow::Frame f = Draw();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{W / 2, H / 2}, std::pair{W - 1, H - 1}}) {
        EXPECT_EQ(f.At(x, y).r, 0);
        EXPECT_EQ(f.At(x, y).b, 0);
    }
    fade->color.a = 0.5f;
    f = Draw();
    EXPECT_NEAR(f.At(2, 2).g, 128, 2);        // half of the white background
    EXPECT_NEAR(f.At(W / 2, H / 2).r, 128, 2);
    fade->color.a = 0.0f;
    EXPECT_EQ(Draw().At(W / 2, H / 2).r, 255);
}

TEST_F(UIDrawing, FilledImagesShowTheirFillAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        int x, y;          // a pixel that is filled at an amount of 0.5 (from the bottom-left)
        int emptyX, emptyY;  // one that is not
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 20, 45, 140, 45},
        {Image::FillMethod::Horizontal, 1, true, 140, 45, 20, 45},
        {Image::FillMethod::Vertical, 0, true, 80, 10, 80, 80},
        {Image::FillMethod::Vertical, 1, true, 80, 80, 80, 10},
        // From the bottom, clockwise: the left half fills first.
        {Image::FillMethod::Radial360, 0, true, 20, 45, 140, 45},
        {Image::FillMethod::Radial360, 0, false, 140, 45, 20, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin);
        Image* bar = FullScreen(Color::black());
        bar->type = Image::Type::Filled;
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillClockwise = c.clockwise;
        bar->SetFillAmount(0.5f);
        const GlTestWindow::Frame f = Draw();
        EXPECT_EQ(f.At(c.x, c.y).r, 0);
        EXPECT_EQ(f.At(c.emptyX, c.emptyY).r, 255);
        bar->SetFillAmount(0.0f);
        EXPECT_EQ(Draw().At(c.x, c.y).r, 255);
        Destroy(&bar->gameObject());
    }
}

TEST_F(UIDrawing, ButtonsShowWhetherTheyAreInteractableAndTextIsDrawnInItsRect) {
    Image* face = FullScreen(Color::black());
    Button* button = face->gameObject().AddComponent<Button>();
    EXPECT_EQ(Draw().At(W / 2, H / 2).r, 0);
    button->interactable = false;
    EXPECT_NEAR(Draw().At(W / 2, H / 2).r, 128, 2);   // greyed: drawn at half strength
    EXPECT_EQ(UIRenderer::Tint(Color::white(), true, true).r, 0.78f);   // pressed: darker
    Destroy(&face->gameObject());
    Draw();

    GameObject* label = GameObject::Create("label");
    label->transform().SetParent(&canvasObject->transform(), false);
    label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {120, 40});
    Text* text = label->AddComponent<Text>();
    text->text = "30 / 90";
    text->fontSize = 24;
    text->color = Color::black();
    text->alignment = Text::Alignment::MiddleCenter;
    const GlTestWindow::Frame f = Draw();
    int inked = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool dark = f.At(x, y).r < 128;
            const bool inRect = x >= 20 && x < 140 && y >= 25 && y < 65;
            (inRect ? inked : outside) += dark ? 1 : 0;
        }
    EXPECT_GT(inked, 30);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(ui->lastDrawnGraphics(), 1);
}

}  // namespace

namespace {

// Presses the game's help key for the next frame only.
class HelpKey final : public InputSource {
public:
    bool press = false;
    void Poll(InputService& input) override {
        input.SetKey(KeyCode::F1, press);
        press = false;
    }
};

int NonWhitePixels(const GlTestWindow::Frame& f) {
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const GlTestWindow::Pixel p = f.At(x, y);
            n += p.r != 255 || p.g != 255 || p.b != 255;
        }
    return n;
}

}  // namespace

TEST_F(UIDrawing, TheHelpKeyOfTheActionTableOpensAndClosesTheHelpDrawnFromIt) {
    InputService& input = InputService::Of(*engine);
    content::ActionTable::Install(input.actions());
    HelpKey* key = input.AddSource(std::make_unique<HelpKey>());
    ui->SetHelp(content::ActionTable::Help(ControlScheme::Desktop, input.actions()));
    ASSERT_FALSE(ui->help().rows.empty());

    EXPECT_EQ(NonWhitePixels(Draw()), 0);
    key->press = true;
    Draw();
    EXPECT_TRUE(ui->helpShown());
    // ImGui sizes a new auto-sized window in its first frame and draws it from the next.
    EXPECT_GT(NonWhitePixels(Draw()), 0) << "the help window is drawn";
    EXPECT_TRUE(ui->helpShown()) << "a press toggles; holding or letting go does nothing";
    key->press = true;
    Draw();
    EXPECT_FALSE(ui->helpShown());
    EXPECT_EQ(NonWhitePixels(Draw()), 0);
}
