/*
 * Checks which services an engine holds and in what order it keeps them, by comparing
 * engine.services() with a list looked up slot by slot. A new engine already has its headless
 * services, while the two drawing services appear only once their Of is called. The order comes
 * from the slots, not from the order of the calls. The static Current accessors are checked
 * against nested engines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/nav/Navigation.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// Overrides no hook: it only stands for a service type that has no slot in the engine.
class Probe : public EngineService {};

// Drawing services go between the render registry and audio, so {scene, ui} gives ten entries with
// audio last. With no drawing services the list has eight.
std::vector<EngineService*> Expected(const Engine& e, std::vector<EngineService*> drawing = {}) {
    std::vector<EngineService*> order{e.Service<InputService>(), e.Service<UISystem>(),  e.Service<AdvertisingService>(),
                                      e.Service<PhysicsWorld>(), e.Service<Animation>(), e.Service<Navigation>(),
                                      e.Service<RenderRegistry>()};
    order.insert(order.end(), drawing.begin(), drawing.end());
    order.push_back(e.Service<AudioSystem>());
    return order;
}

}  // namespace

TEST(EngineServices, EveryHeadlessSlotIsFilledAtStartInFrameOrderAndTheDrawingSlotsStayEmpty) {
    Engine engine;
    // Service only looks up and answers null for an empty slot, so asking here does not fill it.
    // Of would.
    EXPECT_EQ(engine.Service<GlRenderer>(), nullptr);
    EXPECT_EQ(engine.Service<UIRenderer>(), nullptr);
    const std::vector<EngineService*> order = Expected(engine);
    // A missing service would show up here as a null entry, before the lists are compared as a
    // whole.
    for (const EngineService* s : order) EXPECT_NE(s, nullptr);
    EXPECT_EQ(engine.services(), order);

    // Reaching a service finds the one made at start; it makes nothing new.
    EXPECT_EQ(&InputService::Of(engine), engine.Service<InputService>());
    EXPECT_EQ(&PhysicsWorld::Of(engine), engine.Service<PhysicsWorld>());
    EXPECT_EQ(&Navigation::Of(engine), engine.Service<Navigation>());
    EXPECT_EQ(&AudioSystem::Of(engine), engine.Service<AudioSystem>());
    EXPECT_EQ(engine.services(), order);

    // The static facades follow the current engine, whichever engine was asked before.
    {
        // Constructing an engine makes it the current one, and leaving this block hands that role
        // back to the outer engine.
        Engine inner;
        EXPECT_NE(inner.Service<InputService>(), engine.Service<InputService>());
        EXPECT_EQ(InputService::Current(), inner.Service<InputService>());
        EXPECT_EQ(PhysicsWorld::Current(), inner.Service<PhysicsWorld>());
    }
    EXPECT_EQ(InputService::Current(), engine.Service<InputService>());
    EXPECT_EQ(PhysicsWorld::Current(), engine.Service<PhysicsWorld>());
}

TEST(EngineServices, HooksRunInSlotOrderWhateverOrderTheDrawingServicesWereAskedFor) {
    Engine engine;
    // Added before either drawing service, yet expected after them and after audio.
    Probe* probe = engine.AddService(std::make_unique<Probe>());
    UIRenderer* ui = &UIRenderer::Of(engine);  // the UI first: it still draws after the scene
    GlRenderer* scene = &GlRenderer::Of(engine);
    EXPECT_EQ(&UIRenderer::Of(engine), ui);
    std::vector<EngineService*> order = Expected(engine, {scene, ui});
    order.push_back(probe);  // services beyond the engine's own come after its slots
    EXPECT_EQ(engine.services(), order);

    // A slot keeps its first service.
    EXPECT_EQ(engine.Install(std::make_unique<GlRenderer>()), nullptr);
    EXPECT_EQ(engine.Service<GlRenderer>(), scene);
    EXPECT_EQ(engine.services(), order);
}
