/*
 * Reads the squad file into a SquadSetup and, for a mission, turns it into scene objects wired to
 * an AIManager. Read checks the manager's values and the two officers' offsets, then loads the
 * officer prefab and the order layout the file names. Build applies the stored manager values,
 * builds the layout, places the officers and hands over the house's doors, areas and templates. It
 * ends by giving the layout's buttons to SquadOrderUI slot by slot. The layout has to exist before
 * the officers, for each of them is given its flashbang button.
 */
#include "content/SquadSetup.h"

#include "content/ContentResolver.h"
#include "content/GrenadePrefab.h"
#include "foundation/StartUpInventory.h"
#include "interaction/DoorMain.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "squad/SquadOrderUI.h"
#include "squad/SwatAI.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

// Both CheckManager's trial manager and the Check call in Read go through this one function, so
// the two resolve content in the same way.
void ReadManager(const AssetReader& o, AIManager& m) { AIManager::Fields().Read(o, m, &ContentResolver::Instance()); }

// The shotgun order without the flashbang voices the fifth clip of its set.
void CheckManager(const AssetReader& o) {
    // A throwaway manager takes the values so that the clips can be counted. The count is judged
    // only after a clean read, since a failed one may leave the list short.
    AIManager m;
    ReadManager(o, m);
    if (o.ok() && static_cast<int>(m.ShotClearBangClips.size()) < AIManager::kShotgunClips)
        o.Fail("ShotClearBangClips", "needs at least 5 clips: the shotgun order without a flashbang plays the fifth");
}

// Built on the first call and kept, so the returned reference stays valid. "AIManager" is the only
// target offered here, which is why Build's lambda can answer with the manager without looking at
// the name it is given.
const UiLayout::Targets& SquadTargets() {
    static const UiLayout::Targets targets = {{"AIManager", &AIManager::Messages()}};
    return targets;
}

// The boxes the manager shows and hides, and the buttons the squad's keys press by place.
constexpr const char* kBoxes[] = {"EntranceBox", "InteractionBox", "OpenBox", "BreachBox", "DoorOrders"};
// The row is the slot number and nullptr pads it: row 1 gives slot 1 the buttons Open, Follow and
// Kick in that order. Moving a name to another row moves its button to another slot in Build.
constexpr const char* kSlotButtons[SquadOrderUI::kSlots][3] = {
    {"Command", nullptr, nullptr},
    {"Open", "Follow", "Kick"},
    {"Breach", "GoThere", "Shotgun"},
    {"Clear", nullptr, nullptr},
    {"ClearWithFlashbang", nullptr, nullptr},
};

// Checks at load the names that Build looks up later. Testing file.ok() before each name means the
// first missing one is reported and the rest are passed over.
void CheckUi(const AssetReader& file, const UiLayout& ui) {
    for (const char* name : kBoxes)
        if (file.ok() && !ui.Find(name)) file.Fail("ui", std::string("the layout has no element \"") + name + "\"");
    // An element named "Kick" that is not a button fails like a missing one, since Build fetches
    // it as a platform::Button.
    for (const auto& slot : kSlotButtons)
        for (const char* name : slot)
            if (name && file.ok() && (!ui.Find(name) || ui.Find(name)->kind != UiLayout::Kind::Button))
                file.Fail("ui", std::string("the layout has no button \"") + name + "\"");
}

}  // namespace

platform::AssetError SquadSetup::Read(const AssetReader& file, SquadSetup& out) {
    SquadSetup setup;
    setup.assetName = file.file();
    const AssetReader manager = file.Object("manager");
    CheckManager(manager);
    setup.manager_.Check(manager, &ReadManager);
    const AssetReader officers = file.Array("officers");
    if (officers.ok() && officers.size() != 2) officers.Fail("needs the two officers' places");
    // The bound of 2 matches the offsets array, so a longer list cannot write past its end.
    for (int i = 0; i < officers.size() && i < 2 && officers.ok(); ++i)
        setup.offsets[i] = officers.At(i).AsObject().Vector3("offset", {.min = -20.0, .max = 20.0});
    platform::AssetError nested;
    const std::string officerName = file.String("officer");
    const std::string uiName = file.String("ui");
    // Both names are read before either asset is opened. The layout loads only if the officer did,
    // so nested holds the first error of the two.
    if (file.ok()) nested = SwatPrefab::Load(officerName, setup.officer);
    if (file.ok() && nested.ok()) {
        nested = UiLayout::Load(uiName, SquadTargets(), setup.ui);
        if (nested.ok()) CheckUi(file, setup.ui);
    }
    return file.FinishInto(setup, out, nested);
}

platform::AssetError SquadSetup::Load(std::string_view assetName, SquadSetup& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void SquadSetup::Build(AIManager& m, Player& player, platform::Transform& weaponHolder, const House& house) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    manager_.ApplyTo(m);
    // Has to follow ApplyTo, which writes the squad file's count. With 3 in that file, a mission's
    // 0 gives 0 and disables the flashbang button below, while -1 keeps the 3.
    if (house.noOfBangs >= 0) m.noOfBangs = house.noOfBangs;
    const UiLayout::Built built = ui.Build("SquadUI", [&](std::string_view) -> platform::Component* { return &m; });
    m.entranceInteractionBox = built.Object("EntranceBox");
    m.interactionBox = built.Object("InteractionBox");
    m.openEntranceInteractionBox = built.Object("OpenBox");
    m.breachEntranceInteractionBox = built.Object("BreachBox");
    platform::Button* bang = built.Get<platform::Button>("ClearWithFlashbang");
    if (bang && m.noOfBangs <= 0) bang->interactable = false;

    const platform::Transform& start = player.transform();
    for (int i = 0; i < 2; ++i) {
        // The offset turns with the player's start. From an unrotated, unscaled start at (10, 0,
        // 5), the default (-0.9, 0, -1.6) gives (9.1, 0, 3.4). Only the yaw is passed on to the
        // officer.
        const Vector3 at = start.TransformPoint(offsets[i]);
        const SwatPrefab::Built o =
            officer.Build(i, at, start.rotation().eulerAngles().y, &m, &weaponHolder, bang);
        // The mission's flashbang, filled in by the level's build (a plain body where it has none).
        if (platform::Prefab& thrown = GrenadePrefab::Shared(GrenadeType::flash); thrown.build) o.ai->flashGrenade = &thrown;
        m.swats.emplace_back(&o.ai->gameObject());
        (i == 0 ? m.swat0 : m.swat1) = o.ai;
        (i == 0 ? m.swat0Mesh : m.swat1Mesh) = o.uniform;
        (i == 0 ? m.swat0RagdollMesh : m.swat1RagdollMesh) = o.ragdollUniform;
    }
    m.player = &player.transform();
    m.playerScrit = &player;
    // The two lists grow together, so a mesh and its material share an index.
    for (const SwatPrefab::Uniform& u : officer.uniforms) {
        m.swatMesh.push_back(u.mesh);
        m.swatMaterial.push_back(u.material);
    }
    m.startUpInventory = &m.gameObject().engine().Record<StartUpInventory>();
    // Null doors are dropped, so positions can shift: A, null, B becomes A at 0 and B at 1.
    for (DoorMain* door : house.doors)
        if (door) m.doors.emplace_back(&door->gameObject());
    m.aiSpawner = house.areas;
    m.enemies = house.enemies;
    m.hostages = house.hostages;

    auto* glue = built.root->AddComponent<SquadOrderUI>();
    glue->openBox = m.openEntranceInteractionBox;
    glue->breachBox = m.breachEntranceInteractionBox;
    glue->doorOrders = built.Object("DoorOrders");
    glue->player = &player;
    for (int slot = 0; slot < SquadOrderUI::kSlots; ++slot)
        for (const char* name : kSlotButtons[slot])
            if (name) glue->slots[static_cast<size_t>(slot)].emplace_back(built.Get<platform::Button>(name));
}

}  // namespace content
