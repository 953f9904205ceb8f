#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

// What the searches by tag must answer: a walk over every object in registry order.
GameObject* ScanFirst(const Engine& engine, std::string_view tag) {
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy() && !o->isDestroying() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> ScanAll(const Engine& engine, std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy() && !o->isDestroying() && o->tag == tag) out.push_back(o.get());
    return out;
}

// A long mixed script of creations, retags (by every form of assignment), parenting,
// activation, destroys pending and done (which reorder the registry): after every step the
// index answers exactly as the walk does.
TEST(TagIndex, SearchesByTagAnswerAsAWalkOverEveryObjectWould) {
    Engine engine;
    const char* const tags[] = {"Untagged", "Player", "enemy", "swat", "door"};
    uint32_t seed = 12345u;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<GameObject*> live;
    for (int step = 0; step < 600; ++step) {
        const uint32_t op = live.size() < 4 ? 0 : next(8);
        GameObject* o = live.empty() ? nullptr : live[next(static_cast<uint32_t>(live.size()))];
        switch (op) {
            case 0: {
                GameObject* made = GameObject::Create("o" + std::to_string(step));
                if (next(2)) made->tag = tags[next(5)];
                live.push_back(made);
                break;
            }
            case 1: o->tag = std::string(tags[next(5)]); break;
            case 2: o->tag = live[next(static_cast<uint32_t>(live.size()))]->tag; break;
            case 3: o->SetActive(!o->activeSelf()); break;
            case 4: {
                GameObject* parent = live[next(static_cast<uint32_t>(live.size()))];
                if (parent != o && parent->transform().root() != &o->transform()) o->transform().SetParent(&parent->transform());
                break;
            }
            case 5: o->transform().SetParent(nullptr); break;
            case 6: Destroy(o); break;  // pending until the step: skipped by the searches meanwhile
            default: {
                engine.Step(0.02f);
                live.clear();
                for (const auto& kept : engine.objects()) live.push_back(kept.get());
                break;
            }
        }
        for (const char* tag : tags) {
            ASSERT_EQ(GameObject::FindWithTag(tag), ScanFirst(engine, tag)) << "step " << step << " tag " << tag;
            std::vector<GameObject*> found{nullptr};  // results are appended
            GameObject::FindGameObjectsWithTag(tag, found);
            std::vector<GameObject*> expected{nullptr};
            for (GameObject* g : ScanAll(engine, tag)) expected.push_back(g);
            ASSERT_EQ(found, expected) << "step " << step << " tag " << tag;
        }
    }
    EXPECT_EQ(GameObject::FindWithTag("never used"), nullptr);
}

}  // namespace
