/*
 * Reads a mission's bomb settings and the bomb prefab they name, then builds the bomb and its
 * candidate places in the scene. Read checks the mission file first and opens the prefab only if
 * bomb mode and the bomb agree. The component values are kept in the two checked field sets, and
 * Build applies them to a new C4 before wiring in the references that exist only at run time.
 */
#include "content/BombLayout.h"

#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "player/Player.h"
#include "platform/physics/BoxCollider.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;

void ReadC4(const AssetReader& o, C4& c4) { C4::Fields().Read(o, c4, &ContentResolver::Instance()); }
void ReadInteractable(const AssetReader& o, Interactable& target) { Interactable::Fields().Read(o, target); }

platform::AssetError ReadBomb(const AssetReader& file, BombLayout& layout, platform::CheckedFields<C4>& c4,
                              platform::CheckedFields<Interactable>& interactable) {
    const AssetReader settings = file.Object("c4");
    c4.Check(settings, &ReadC4);
    interactable.Check(settings, &ReadInteractable);
    // Both field sets come from the same "c4" object. Throwaway objects are filled by the same
    // read functions so that the resulting values, defaults included, can be tested here for the
    // press interaction and the blast sound.
    Interactable scratch;
    ReadInteractable(settings, scratch);
    if (settings.ok() && scratch.interactionType != InteractionType::Normal)
        settings.Fail("interactionType", "must be Normal: the bomb is defused by a press, not a hold");
    C4 values;
    ReadC4(settings, values);
    if (settings.ok() && !values.clip) settings.Fail("clip", "the blast needs a sound");
    layout.size = file.Vector3("size", {.min = 0.01, .max = 2.0});
    layout.color = file.ColorOr("color", layout.color);
    layout.box = file.Vector3("box", {.min = 0.05, .max = 3.0});
    layout.tick = ContentResolver::Instance().OptionalSound(file, "tick");
    if (file.ok() && !layout.tick) file.Fail("tick", "the bomb needs its tick");
    layout.tickVolume = file.FloatOr("tickVolume", layout.tickVolume, {.min = 0.0, .max = 1.0});
    layout.tickDistance = file.FloatOr("tickDistance", layout.tickDistance, {.min = 1.0, .max = 500.0});
    return file.Finish();
}

}  // namespace

platform::AssetError BombLayout::Read(const AssetReader& file, BombLayout& out) {
    BombLayout layout;
    layout.bombMode = file.Bool("bombMode");
    const bool hasBomb = file.Has("bomb");
    // The two checks together make bombMode and the presence of "bomb" equal, so later code can
    // test either one.
    if (file.ok() && layout.bombMode && !hasBomb) file.Fail("bomb", "bomb mode needs a bomb");
    if (file.ok() && !layout.bombMode && hasBomb)
        file.Fail("bombMode", "must be true with a bomb: it would go off in a mission that does not wait for it");
    const AssetReader points = file.OptionalArray("points");
    if (file.ok() && layout.bombMode && points.size() == 0) file.Fail("points", "bomb mode needs at least one bomb point");
    for (int i = 0; i < points.size() && file.ok(); ++i) layout.points.push_back(points.At(i).AsVector3({.min = -500.0, .max = 500.0}));
    // Problems inside the prefab belong to another file, so they are carried separately and handed
    // to FinishInto beside this file's own.
    platform::AssetError nested;
    if (file.ok() && hasBomb) nested = ReadBomb(platform::Assets::Open(file.String("bomb")), layout, layout.c4_, layout.interactable_);
    return file.FinishInto(layout, out, nested);
}

platform::AssetError BombLayout::Load(std::string_view assetName, BombLayout& out) {
    return Read(platform::Assets::Open(assetName), out);
}

// Without bomb mode nothing is created: c4 stays null and points stays empty, so callers must
// check c4 before using it.
BombLayout::Built BombLayout::Build(Player& player) const {
    Built built;
    if (!bombMode) return built;
    // The bomb starts at the first point.
    GameObject* root = Primitives::Node("C4", nullptr, points.empty() ? platform::Vector3() : points[0]);
    root->layer = LayerNames::Require("Interactable");
    auto* trigger = root->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = box;
    // Raised by half its height so the trigger stands on the node's origin: a box 0.35 high is
    // centred at 0.175. The model below is raised the same way.
    trigger->center = {0.0f, box.y * 0.5f, 0.0f};
    auto* source = root->AddComponent<platform::AudioSource>();
    source->clip = tick;
    source->loop = true;
    source->playOnAwake = true;
    source->volume = tickVolume;
    source->spatialBlend = 1.0f;
    source->maxDistance = tickDistance;
    Primitives::Box("model", &root->transform(), {0.0f, size.y * 0.5f, 0.0f}, {}, size, color, false)->layer = root->layer;
    C4* c4 = root->AddComponent<C4>();
    // A C4 is also an Interactable, so each set fills its own share of the same component.
    interactable_.ApplyTo(*c4);
    c4_.ApplyTo(*c4);
    c4->audioSource = source;
    c4->player = &player;
    built.c4 = c4;
    // The places are separate root objects, not children of the bomb, so they stay put when it is
    // moved. Their names count from 1.
    for (size_t i = 0; i < points.size(); ++i)
        built.points.push_back(&Primitives::Node("BombPoint " + std::to_string(i + 1), nullptr, points[i])->transform());
    return built;
}

}  // namespace content
