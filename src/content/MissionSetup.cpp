/*
 * Builds the parts a mission has beside its house and player: the canvas with the end and results
 * panels, the GameManager that holds their labels, the squad manager, the effect pooler and the
 * weapon holder. Small helpers make the panels, labels and buttons, and Build stores the results
 * in the GameManager's fields. Everything is created inside an activation batch, so fields can be
 * filled in before components wake. The caller's squad callback runs last in that batch, and the
 * returned struct gives the caller the managers and the holder.
 */
#include "content/MissionSetup.h"

#include <utility>

#include "content/BombLayout.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "mission/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Decal.h"
#include "player/Player.h"
#include "squad/AIManager.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector2;

// The base of every panel, label and button here: an object on the UI layer, attached to its
// parent and then placed by anchor, size and position.
GameObject* UiObject(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size, Vector2 position) {
    GameObject* object = GameObject::Create(name);
    object->layer = LayerNames::Require("UI");
    object->transform().SetParent(&parent, false);
    object->AddComponent<platform::RectTransform>()->Place(anchor, size, position);
    return object;
}

GameObject* Panel(const std::string& name, Transform& parent) {
    GameObject* panel = UiObject(name, parent, {0.5f, 0.5f}, {520.0f, 360.0f}, {});
    platform::Image* back = panel->AddComponent<platform::Image>();
    back->color = {0.05f, 0.06f, 0.08f, 0.85f};
    // Panels start hidden; their children are added afterwards all the same.
    panel->SetActive(false);
    return panel;
}

platform::Text* Label(const std::string& name, Transform& parent, Vector2 position, const std::string& text,
                      int fontSize = 22) {
    GameObject* object = UiObject(name, parent, {0.5f, 0.5f}, {480.0f, 36.0f}, position);
    platform::Text* label = object->AddComponent<platform::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = platform::Text::Alignment::MiddleCenter;
    // A label must not take clicks. A button's caption is 480 wide on a button of 200: the one on
    // Lobby, centred at -110, reaches to 130 and so lies over the middle of Retry at 110.
    label->raycastTarget = false;
    return label;
}

platform::Button* PanelButton(const std::string& name, Transform& parent, Vector2 position, const std::string& text) {
    GameObject* object = UiObject(name, parent, {0.5f, 0.5f}, {200.0f, 48.0f}, position);
    object->AddComponent<platform::Image>()->color = {0.2f, 0.35f, 0.55f, 1.0f};
    platform::Button* button = object->AddComponent<platform::Button>();
    Label(name + "Label", object->transform(), {}, text, 20);
    return button;
}

// The effects the shots draw: small coloured shapes, no collider, a pooled lifetime.
const platform::Prefab& Effect(std::string_view tag) {
    // Makes one effect template. The size gives a flattened cube, a fifth as deep as it is wide:
    // 0.12 for blood gives a depth of 0.024.
    auto make = [](std::string name, platform::Color color, float size, float life) {
        platform::Prefab prefab;
        // Copied before the name is moved into the build function below; the other way round the
        // prefab could lose its name.
        prefab.name = name;
        prefab.build = [tag = std::move(name), color, size, life](GameObject& root) {
            Primitives::Draw(root, Primitives::Cube(), color);
            root.transform().localScale = {size, size, size * 0.2f};
            auto* pooled = root.AddComponent<MyPooler::GenericObject>();
            // Both the default and the running timer start at the same life, which Decal gets as
            // well.
            pooled->defTimerToDestroy = life;
            pooled->timeToDestroy = life;
            pooled->poolTag = tag;  // where the clone goes back to
            root.AddComponent<Decal>()->lifeTime = life;
        };
        return prefab;
    };
    // Static, because the pooler stores the address of the template and needs it to stay valid
    // after this call.
    static const platform::Prefab blood = make("BloodFlow", {0.55f, 0.02f, 0.02f, 1.0f}, 0.12f, 1.5f);
    static const platform::Prefab smoke = make("WoodSmoke", {0.7f, 0.66f, 0.6f, 1.0f}, 0.15f, 1.0f);
    static const platform::Prefab decal = make("WoodDecal", {0.06f, 0.05f, 0.04f, 1.0f}, 0.04f, 10.0f);
    // A tag other than these two gets the wood decal, so a new effect needs its own line here.
    if (tag == PoolTags::BloodFlow) return blood;
    if (tag == PoolTags::WoodSmoke) return smoke;
    return decal;
}

// Templates that carry only a rotation: the shots put it before the surface's facing, so the
// square splash and hole sit turned on the surface rather than square to the world.
platform::Prefab Orienting(const char* name, float roll) {
    platform::Prefab prefab;
    prefab.name = name;
    prefab.rotation = platform::Quaternion::Euler(0.0f, 0.0f, roll);
    prefab.build = [](GameObject&) {};
    return prefab;
}

// Kept for the whole run, like WoodTemplate, since the player holds a pointer to it.
const platform::Prefab& FleshTemplate() {
    static const platform::Prefab flesh = Orienting("fleshImpactDecal", 20.0f);
    return flesh;
}

const platform::Prefab& WoodTemplate() {
    static const platform::Prefab wood = Orienting("woodImpactDecal", 45.0f);
    return wood;
}

}  // namespace

// Needs a current engine. The bomb may be null, and one whose bombMode is false is ignored; an
// empty squad callback leaves the manager without a squad.
MissionSetup MissionSetup::Build(Player& player, int noOfAgents, int sceneIndex, const BombLayout* bomb,
                                 const SquadBuilder& squad) {
    platform::ActivationBatch batch(*platform::Engine::Current());
    MissionSetup out;

    GameObject* ui = GameObject::Create("MissionUI");
    ui->layer = LayerNames::Require("UI");
    platform::Canvas* canvas = ui->AddComponent<platform::Canvas>();
    canvas->scaleMode = platform::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;
    // The end and results panels draw and take clicks above the HUD, the squad's boxes and the
    // settings screen.
    canvas->sortingOrder = kSortingOrder;
    ui->AddComponent<platform::RectTransform>()->Stretch();

    GameObject* managerObject = GameObject::Create("GameManager");
    GameManager* gm = managerObject->AddComponent<GameManager>();
    gm->noOfAgents = noOfAgents;
    gm->player = &player;
    // The bomb is built only for a bomb mission; the GameManager gets its object and the points it
    // may be placed at.
    if (bomb && bomb->bombMode) {
        const BombLayout::Built built = bomb->Build(player);
        gm->bombMode = true;
        gm->c4 = &built.c4->gameObject();
        for (platform::Transform* point : built.points) gm->bombTransforms.emplace_back(point);
    }

    GameObject* end = Panel("EndMissionPanel", ui->transform());
    Label("EndTitle", end->transform(), {0.0f, 80.0f}, "All suspects dealt with", 28);
    // Calls go to the GameManager by method name, so renaming one of its methods means changing
    // the strings here too.
    PanelButton("ResultsButton", end->transform(), {0.0f, -60.0f}, "Results")->onClick.AddCall(gm, "StopGame");
    gm->EndMissionPanel = end;

    GameObject* results = Panel("GameOverPanel", ui->transform());
    Transform& r = results->transform();
    gm->missionText = Label("MissionText", r, {0.0f, 140.0f}, "", 28);
    gm->rating = Label("Rating", r, {0.0f, 95.0f}, "", 30);
    // Each tally on its row, its caption on the left and the value on the right.
    const auto row = [&](const char* name, const char* caption, float y) {
        // Rows are 35 apart, from 50 down to -90, which leaves room for the title and grade above
        // and the buttons at -140. The panel is 360 high, so its content must stay within 180 of
        // the centre.
        Label(std::string(name) + "Caption", r, {-90.0f, y}, caption);
        return Label(name, r, {150.0f, y}, "0");
    };
    gm->hostilesArrestedCount = row("HostilesArrested", "Hostiles arrested", 50.0f);
    gm->hostilesKilledCount = row("HostilesKilled", "Hostiles killed", 15.0f);
    gm->weaponsSecuredCount = row("WeaponsSecured", "Weapons secured", -20.0f);
    gm->unAuthorizedForceCount = row("UnauthorizedForce", "Unauthorized force", -55.0f);
    gm->dollarText = row("Dollars", "Dollars", -90.0f);
    // Time runs again before the next scene loads: the lobby's fade-in runs on game time.
    platform::Button* lobby = PanelButton("LobbyResults", r, {-110.0f, -140.0f}, "Lobby");
    lobby->onClick.AddCall(gm, "ResumeGame");
    lobby->onClick.AddCall(gm, "ChangeScene", platform::UIEvent::Argument::Int(kLobbyIndex));
    platform::Button* retry = PanelButton("Retry", r, {110.0f, -140.0f}, "Retry");
    // The same order as for the lobby: resume first, then change scene, here to this mission's own
    // index so that it starts over.
    retry->onClick.AddCall(gm, "ResumeGame");
    retry->onClick.AddCall(gm, "ChangeScene", platform::UIEvent::Argument::Int(sceneIndex));
    gm->gameOverPanel = results;
    out.gameManager = gm;

    // Created after the GameManager, which has to place the bomb before this manager wakes and
    // fills the spawn areas.
    out.aiManager = GameObject::Create("AIManager")->AddComponent<AIManager>();

    BuildPooler();
    player.fleshImpactDecal = &FleshTemplate();
    player.woodImpactDecal = &WoodTemplate();
    out.weaponHolder = &GameObject::Create("WeaponHolder")->transform();
    // Still inside the batch: the manager wakes, and fills the house, with the squad in place.
    if (squad) squad(*out.aiManager, *out.weaponHolder);
    return out;
}

// Opens a batch of its own, so the pools are listed before the pooler wakes even when no outer
// batch is open.
void MissionSetup::BuildPooler() {
    platform::ActivationBatch batch(*platform::Engine::Current());
    GameObject* poolerObject = GameObject::Create("ObjectPooler");
    auto* pooler = poolerObject->AddComponent<MyPooler::ObjectPooling>();
    // The pooler goes with its scene: a reload builds a fresh one rather than keeping two.
    pooler->shouldDestroyOnLoad = true;
    // One pool for each effect tag; the smoke and the decal of a hit on wood share the same
    // amount. The tag must equal the name given in Effect, as that is the pool a clone returns to.
    for (const auto& [tag, amount] : {std::pair{PoolTags::BloodFlow, kBloodPool}, std::pair{PoolTags::WoodSmoke, kWoodPool},
                                      std::pair{PoolTags::WoodDecal, kWoodPool}})
        pooler->pools.push_back({.tag = std::string(tag), .templateObject = &Effect(tag), .amount = amount});
}

}  // namespace content
