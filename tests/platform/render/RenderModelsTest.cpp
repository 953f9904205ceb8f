/*
 * Runs the render components inside a real Engine and checks how materials and meshes are shared
 * or copied, what counts as active for rendering, and how quality presets are chosen. Each test
 * constructs its Engine first, because the objects and the static QualitySettings calls that
 * follow name no engine and act on the current one. Copying is lazy throughout: a shared asset
 * stays shared until material() or mesh() is asked for, and from then on the component uses its
 * own instance. Tests that destroy an object step the engine once before they look at the result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/LogCapture.h"

using namespace platform;
using test_support::LogCapture;

namespace {

// Puts the filter and the renderer on one object, which is how the renderer finds the cube to
// draw. A null material is allowed and leaves the renderer without one until material() is called.
// The returned pointer is not the caller's to delete, and an Engine must already exist.
MeshRenderer* MakeBox(const char* name, const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterial = material;
    return r;
}

}  // namespace

TEST(Renderer, MaterialGivesThisRendererItsOwnCopy) {
    Engine engine;
    const MaterialPtr blue = Material::Create("Blue", Color::blue());
    MeshRenderer* a = MakeBox("a", blue);
    MeshRenderer* b = MakeBox("b", blue);

    // The first material() call swaps a's sharedMaterial for a copy before returning it, so red
    // lands in the copy while b and blue keep the original.
    a->material().color = Color::red();
    EXPECT_EQ(a->sharedMaterial->name, "Blue (Instance)");
    EXPECT_EQ(a->sharedMaterial->color, Color::red());
    EXPECT_EQ(b->sharedMaterial, blue);
    EXPECT_EQ(blue->color, Color::blue());
    // Asked again, it is the same copy.
    Material* first = &a->material();
    EXPECT_EQ(&a->material(), first);

    // Changing the shared material reaches everyone who still shares it.
    blue->color = Color::green();
    EXPECT_EQ(b->sharedMaterial->color, Color::green());
    EXPECT_EQ(a->sharedMaterial->color, Color::red());

    // Assigning a material again drops the copy; the next material() copies the new one.
    a->sharedMaterial = blue;
    // The new copy is taken from blue as it is now, which is green since the write above, so
    // nothing of the earlier red instance survives.
    EXPECT_EQ(a->material().color, Color::green());
    // This compares pointers: the material() call one line up has already replaced the assigned
    // material with a fresh instance.
    EXPECT_NE(a->sharedMaterial, blue);

    // A renderer without a material gets a white one of its own.
    MeshRenderer* bare = MakeBox("bare", nullptr);
    EXPECT_EQ(bare->material().color, Color::white());
}

TEST(Renderer, SkinnedRenderersSwapMeshAndMaterialAndWorldBoundsFollowTheTransform) {
    Engine engine;
    GameObject* body = GameObject::Create("swat");
    SkinnedMeshRenderer* skin = body->AddComponent<SkinnedMeshRenderer>();
    // With no mesh assigned, the renderer reports null and a box of zero size, so callers can ask
    // before anything is set.
    EXPECT_EQ(skin->drawnMesh(), nullptr);
    EXPECT_EQ(skin->bounds().size(), Vector3::zero());

    const MeshPtr desert = Mesh::CreatePrimitive(PrimitiveType::Capsule);
    const MaterialPtr sand = Material::Create("Desert", Color::FromBytes(194, 178, 128));
    skin->sharedMesh = desert;
    skin->sharedMaterial = sand;
    EXPECT_EQ(skin->drawnMesh(), desert.get());
    EXPECT_EQ(skin->sharedMaterial->name, "Desert");

    // A capsule lying along x (roll 90), doubled in size, moved to (10, 0, 0).
    body->transform().SetPosition({10, 0, 0});
    body->transform().SetLocalEulerAngles({0, 0, 90});
    body->transform().localScale = {2, 2, 2};
    // The unscaled capsule is 1 x 2 x 1. Doubling makes it 2 x 4 x 2, and the roll turns its long
    // y axis onto x, giving 4 x 2 x 2 around x = 10. The tolerance absorbs rounding in the
    // rotation.
    const Bounds world = skin->bounds();
    EXPECT_NEAR(world.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(world.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.size().z, 2.0f, 1e-4f);
}

TEST(Renderer, MeshFilterCopiesItsMeshBeforeChangingIt) {
    Engine engine;
    MeshRenderer* r = MakeBox("box", nullptr);
    MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
    // Taken before mesh() is called, so the test still holds the original to compare with once the
    // copy has been edited.
    const MeshPtr shared = filter->sharedMesh;
    Mesh& own = filter->mesh();
    own.vertices[0] = {7, 7, 7};
    // The vertices are written directly, so the bounds have to be recomputed by hand to take in
    // the moved corner.
    own.RecalculateBounds();
    EXPECT_EQ(shared->vertices[0], Vector3(0.5f, -0.5f, -0.5f));
    // The renderer picks up the filter's copy without being told about it.
    EXPECT_EQ(r->drawnMesh(), &own);
    EXPECT_EQ(own.name, "Cube (Instance)");
}

TEST(RenderRegistry, ListsWhatIsActiveAndEnabledInOrder) {
    Engine engine;
    RenderRegistry& registry = RenderRegistry::Of(engine);
    MeshRenderer* a = MakeBox("a", nullptr);
    MeshRenderer* b = MakeBox("b", nullptr);
    GameObject* lamp = GameObject::Create("lamp");
    Light* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Spot;
    PostProcessVolume* volume = GameObject::Create("volume")->AddComponent<PostProcessVolume>();

    EXPECT_EQ(registry.renderers(), (std::vector<Renderer*>{a, b}));
    EXPECT_EQ(registry.lights(), (std::vector<Light*>{light}));
    EXPECT_EQ(registry.volumes(), (std::vector<PostProcessVolume*>{volume}));

    a->gameObject().SetActive(false);
    light->SetEnabled(false);
    EXPECT_EQ(registry.renderers(), (std::vector<Renderer*>{b}));
    EXPECT_TRUE(registry.lights().empty());
    a->gameObject().SetActive(true);
    // Switching a back on appends it, so the list runs b, a: the order is that of becoming active,
    // not of creation.
    EXPECT_EQ(registry.renderers(), (std::vector<Renderer*>{b, a}));

    Destroy(&b->gameObject());
    Destroy(&volume->gameObject());
    // The lists are read after a full step, the point by which destroyed objects must have left
    // them.
    engine.Step(0.016f);
    EXPECT_EQ(registry.renderers(), (std::vector<Renderer*>{a}));
    EXPECT_TRUE(registry.volumes().empty());
}

TEST(PostProcessVolume, AProfileKeptByGameCodeOutlivesItsVolume) {
    Engine engine;
    PostProcessVolume* volume = GameObject::Create("post")->AddComponent<PostProcessVolume>();
    // The defaults: a vignette that is on but invisible, grading and grain off.
    EXPECT_TRUE(volume->profile->vignette.enabled);
    EXPECT_FLOAT_EQ(volume->profile->vignette.intensity, 0.0f);
    EXPECT_FALSE(volume->profile->colorGrading.enabled);
    EXPECT_FALSE(volume->profile->grain.enabled);

    // This shares ownership of the volume's own profile rather than copying it, which is why 0.3
    // written through kept is read back through the volume, and why the profile survives when the
    // volume goes.
    const PostProcessProfilePtr kept = volume->profile;
    kept->vignette.intensity = 0.3f;
    kept->colorGrading.enabled = true;
    kept->grain.enabled = true;
    EXPECT_FLOAT_EQ(volume->profile->vignette.intensity, 0.3f);
    Destroy(&volume->gameObject());
    engine.Step(0.016f);
    kept->vignette.intensity = 0.7f;  // still a live object
    EXPECT_FLOAT_EQ(kept->vignette.intensity, 0.7f);
}

TEST(QualitySettings, NamedPresetsSwitchAtOnceAndOutOfRangeIndicesClamp) {
    Engine engine;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    struct Case {
        int requested;
        int expected;
        const char* name;
    };
    // Requests past either end land on the nearest valid index: 7 becomes 2, the last of three,
    // and -3 becomes 0.
    const Case cases[] = {{0, 0, "Low"}, {1, 1, "Medium"}, {2, 2, "High"}, {7, 2, "High"}, {-3, 0, "Low"}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.requested);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.requested;
        EXPECT_EQ(QualitySettings::current().name, c.name);
    }
    QualitySettings::SetQualityLevel(0);
    EXPECT_FLOAT_EQ(QualitySettings::current().resolutionScale, 0.5f);
    EXPECT_EQ(QualitySettings::current().antiAliasing, 0);

    {
        LogCapture log;
        // An empty list is refused with one log line and the three existing levels stay, so there
        // is a current level at all times here.
        QualitySettings::SetLevels({});
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_EQ(QualitySettings::levels().size(), 3u);
    QualitySettings::SetLevels({{"Fast", 0.6f, 0, false}, {"Fancy", 1.0f, 8, true}});
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Fast", "Fancy"}));
    // The level was 0 before the new list came in and is 1 now: a replaced list starts on its last
    // entry instead of keeping the old index.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    {
        // Each engine keeps its own presets: a fresh one starts on the defaults.
        Engine fresh;
        EXPECT_EQ(QualitySettings::names().size(), 3u);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    }
    // The inner engine has been destroyed, so the static calls reach the outer one again, with its
    // level untouched.
    EXPECT_EQ(QualitySettings::current().name, "Fancy");
}
