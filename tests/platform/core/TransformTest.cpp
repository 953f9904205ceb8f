/*
 * Tests that cached world poses stay right after a change anywhere in the hierarchy. A scene is
 * built and read in full to fill its caches, then changed, then compared bit for bit with a twin
 * built from the same local values, whose world poses have never been read. The last test also
 * checks that poseVersion moves when a pose changes and stays put on reads. The scenes hold
 * pointers to objects of the current Engine, so one must exist before they are built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Five transforms: a chain root > a > b > c and a second root r2.
struct Scene {
    // Borrowed pointers, valid only while the engine keeps the objects. In MakeScene's result, 0
    // to 3 are the chain from the root down and 4 is r2.
    std::vector<Transform*> nodes;
    Transform& operator[](int i) const { return *nodes[static_cast<size_t>(i)]; }
};

// Uneven scales and tilted rotations sit on several levels, so a world pose combined in the wrong
// order or from a stale parent gives visibly different numbers.
Scene MakeScene() {
    Scene s;
    const char* names[] = {"root", "a", "b", "c", "r2"};
    for (const char* n : names) s.nodes.push_back(&GameObject::Create(n)->transform());
    s[1].SetParent(&s[0], false);
    s[2].SetParent(&s[1], false);
    s[3].SetParent(&s[2], false);
    s[0].localPosition = {1.5f, -2.0f, 0.25f};
    s[0].localRotation = Quaternion::Euler(10.0f, 33.0f, -7.0f);
    s[0].localScale = {1.0f, 2.0f, 0.5f};
    s[1].localPosition = {0.3f, 0.7f, -1.1f};
    s[1].SetLocalEulerAngles({0.0f, 71.0f, 4.0f});
    s[2].localPosition = {-0.2f, 1.0f, 0.4f};
    s[2].localScale = {3.0f, 0.7f, 1.3f};
    s[3].localPosition = {0.05f, 0.1f, 2.0f};
    s[3].localRotation = Quaternion::Euler(-40.0f, 5.0f, 60.0f);
    s[4].localPosition = {7.0f, 0.0f, -3.0f};
    s[4].localRotation = Quaternion::Euler(0.0f, -120.0f, 0.0f);
    return s;
}

// Gives -1 for a null parent as well as for a transform outside the scene; Twin leaves such a node
// as a root.
int IndexOf(const Scene& s, const Transform* t) {
    for (size_t i = 0; i < s.nodes.size(); ++i)
        if (s.nodes[i] == t) return static_cast<int>(i);
    return -1;
}

// The same hierarchy and local poses built afresh: its first reads are computed from scratch.
Scene Twin(const Scene& s) {
    Scene twin;
    // All nodes are created before any is parented, because a parent may come later in the list:
    // once the root hangs under r2, node 0 needs node 4.
    for (Transform* t : s.nodes) twin.nodes.push_back(&GameObject::Create(t->gameObject().name)->transform());
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const int parent = IndexOf(s, s.nodes[i]->parent());
        if (parent >= 0) twin.nodes[i]->SetParent(twin.nodes[static_cast<size_t>(parent)], false);
    }
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        // Only local values are copied. Reading world values from s here would carry a stale cache
        // into the reference.
        twin.nodes[i]->localPosition = s.nodes[i]->localPosition;
        twin.nodes[i]->localRotation = s.nodes[i]->localRotation;
        twin.nodes[i]->localScale = s.nodes[i]->localScale;
    }
    return twin;
}

// Stricter than ==, since 0 and -0 differ here. It suits only plain types without padding, whose
// stray bytes would be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectSamePoses(const Scene& s, const std::string& what) {
    const Scene twin = Twin(s);
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Transform& t = *s.nodes[i];
        const Transform& fresh = *twin.nodes[i];
        const std::string where = what + ", " + t.gameObject().name;
        EXPECT_TRUE(SameBits(t.position(), fresh.position())) << where;
        EXPECT_TRUE(SameBits(t.rotation(), fresh.rotation())) << where;
        EXPECT_TRUE(SameBits(t.lossyScale(), fresh.lossyScale())) << where;
        EXPECT_TRUE(SameBits(t.localToWorldMatrix(), fresh.localToWorldMatrix())) << where;
    }
}

// Fills the caches. Without this, a change would meet values not yet computed, and a missed
// invalidation would go unnoticed.
void ReadAll(const Scene& s) {
    for (Transform* t : s.nodes) {
        (void)t->position();
        (void)t->rotation();
        (void)t->lossyScale();
        (void)t->localToWorldMatrix();
    }
}

}  // namespace

TEST(TransformCache, EveryKindOfChangeReadsAsTheWorldPoseComputedFromScratch) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"root moved", [](Scene& s) { s[0].localPosition = {4.0f, 1.0f, -2.0f}; }},
        {"root turned", [](Scene& s) { s[0].localRotation = Quaternion::Euler(0.0f, 200.0f, 3.0f); }},
        {"root scaled", [](Scene& s) { s[0].localScale = {0.5f, 0.5f, 4.0f}; }},
        {"middle euler", [](Scene& s) { s[1].SetLocalEulerAngles({12.0f, -30.0f, 0.0f}); }},
        {"compound add", [](Scene& s) { s[2].localPosition += Vector3(0.1f, 0.2f, 0.3f); }},
        {"compound scale", [](Scene& s) { s[2].localScale *= 1.5f; }},
        {"leaf world set", [](Scene& s) { s[3].SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(5, 6, 7)); }},
        {"middle translate and rotate",
         [](Scene& s) {
             s[1].Translate({0.5f, 0.0f, 1.0f});
             s[1].Rotate({0.0f, 15.0f, 0.0f}, Space::World);
         }},
        {"leaf looks", [](Scene& s) { s[3].LookAt({-3.0f, 2.0f, 9.0f}); }},
        {"reparent keeping world", [](Scene& s) { s[2].SetParent(&s[4], true); }},
        {"reparent keeping local", [](Scene& s) { s[2].SetParent(&s[4], false); }},
        {"unparent", [](Scene& s) { s[1].SetParent(nullptr, true); }},
        {"root under the second root", [](Scene& s) { s[0].SetParent(&s[4], false); }},
        {"parent moved after a partial read",
         [](Scene& s) {
             // Leaves the leaf half fresh: its position is read again after the root moved, its
             // other values are not. The turn of s[1] must then outdate all of them.
             s[0].localPosition = {0.0f, 9.0f, 0.0f};
             (void)s[3].position();  // only the leaf's position is fresh now
             s[1].localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
         }},
        {"assigned the value it had", [](Scene& s) { s[1].localPosition = s[1].localPosition; }},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no change or twin carries over into the next.
        Engine engine;
        Scene s = MakeScene();
        ReadAll(s);
        c.change(s);
        ExpectSamePoses(s, c.name);
        // And a second change after the fresh reads.
        s[0].localPosition = s[0].localPosition + Vector3(0.0f, 0.5f, 0.0f);
        // The first comparison refreshed every cache, so this catches an invalidation that works
        // once and is not armed again. Where the root now hangs under r2, the same move happens in
        // the middle of a chain.
        ExpectSamePoses(s, std::string(c.name) + " then root moved");
    }
}

TEST(TransformCache, DeepChainFollowsItsRootAndVersionsMoveOnlyOnChange) {
    Engine engine;
    Scene chain;
    for (int i = 0; i < 24; ++i) {
        chain.nodes.push_back(&GameObject::Create("n" + std::to_string(i))->transform());
        Transform& t = *chain.nodes.back();
        if (i > 0) t.SetParent(chain.nodes[static_cast<size_t>(i - 1)], false);
        // Every node gets its own pose: the last, i = 23, sits at x = 2.3 and turns 69 degrees
        // about x.
        t.localPosition = {0.1f * static_cast<float>(i), 0.3f, -0.2f};
        t.localRotation = Quaternion::Euler(3.0f * static_cast<float>(i), 7.0f, -1.0f);
    }
    Transform& leaf = *chain.nodes.back();
    ReadAll(chain);
    // Taken after a full read, so that filling the caches cannot be what moves the version later.
    const uint32_t version = leaf.poseVersion();
    ReadAll(chain);
    EXPECT_EQ(leaf.poseVersion(), version) << "reading changes nothing";
    chain[0].localRotation = Quaternion::Euler(0.0f, 45.0f, 0.0f);
    // Compared for being different, not larger: a version only tells that something changed.
    EXPECT_NE(leaf.poseVersion(), version) << "a root change reaches the leaf";
    ExpectSamePoses(chain, "root turned");
    const uint32_t after = leaf.poseVersion();
    // Index 22 is the direct parent of the leaf, index 23, and so the first to be hit if a change
    // spread upwards.
    const uint32_t parentVersion = chain[22].poseVersion();
    chain[23].localScale = {2.0f, 2.0f, 2.0f};
    EXPECT_NE(leaf.poseVersion(), after);
    EXPECT_EQ(chain[22].poseVersion(), parentVersion) << "a child's change leaves its parent alone";
    ExpectSamePoses(chain, "leaf scaled");
}
