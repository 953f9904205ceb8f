/*
 * Loads the loadout asset, checks it along with the item, level and screen assets it names, then
 * builds the room, the screen and the wiring between them. Load fills a LoadoutAsset or returns an
 * error; Check stops there, while BuildFrom goes on to create objects, so a bad asset is turned
 * down before anything is built. The order of the weapon table carries through to the list rows,
 * the model indices, the buy buttons and the ownership keys. AddRows must extend the layout before
 * it is built, because the weapon wiring finds each row by name on the finished screen.
 */
#include "content/LoadoutScene.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/LevelLayout.h"
#include "content/Primitives.h"
#include "content/UiLayout.h"
#include "foundation/ItemLoader.h"
#include "lobby/Ads.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/LoadoutManager.h"
#include "lobby/ScreenFocus.h"
#include "lobby/PrefKeys.h"
#include "lobby/RewardedAds.h"
#include "platform/assets/Assets.h"
#include "platform/assets/CheckedFields.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using platform::AssetError;
using platform::AssetReader;
using platform::Vector3;

// One weapon of the table. The initial values of key, free, modelSize and modelColor are what an
// asset gets when it leaves them out; name, kind and cost must be given.
struct WeaponEntry {
    std::string name;       // what the entry's button passes
    bool primary = true;
    int cost = 0;
    std::string key;        // empty: no ownership key
    bool free = false;
    Vector3 modelSize{0.06f, 0.09f, 0.6f};
    platform::Color modelColor{0.16f, 0.16f, 0.17f, 1.0f};
};

// A uniform colour. Its position in LoadoutAsset::slots is its index on the colour screen, shared
// with its material, mesh and lock flag.
struct Slot {
    std::string name;
    platform::Color color;
};

struct Pose {
    Vector3 position;
    Vector3 rotation;
};

// Measures shared by the rows of both lists. top is the drop to the first row and spacing the step
// from one row to the next, so rows overlap once spacing is less than size.y; the defaults leave
// 60 - 52 = 8 between them.
struct Rows {
    platform::Vector2 size{360.0f, 52.0f};
    float spacing = 60.0f;
    float top = 60.0f;
    platform::Vector2 buySize{130.0f, 44.0f};
    int fontSize = 20;
    platform::Color color{0.25f, 0.32f, 0.45f, 1.0f};
};

// The result of one load, kept apart from the engine until BuildFrom uses it. BuildFrom adds the
// weapon rows to ui, so an instance serves a single build.
struct LoadoutAsset {
    std::string assetName;
    LevelLayout level;
    UiLayout ui;
    Pose camera;
    float fieldOfView = 60.0f;
    Vector3 primaryDisplay;
    Vector3 secondaryDisplay;
    Vector3 squadDisplay;
    Vector3 preview;
    Rows rows;
    std::vector<WeaponEntry> weapons;
    std::vector<Slot> slots;
    // These hold the checked component fields from load time until BuildFrom has created the
    // components to apply them to.
    platform::CheckedFields<CustomizeSwat> customize;
    platform::CheckedFields<Ads> ads;
    platform::CheckedFields<RewardedAds> rewarded;
};

// Limits shared by the camera's position and the four display positions.
constexpr platform::AssetLimits kWorld{.min = -500.0, .max = 500.0};

// The names a layout's buttons may call, each with the messages its component accepts. The
// resolver in BuildFrom must know the same names, or a call that passed the load would find no
// component.
const UiLayout::Targets& LoadoutTargets() {
    static const UiLayout::Targets targets = {
        {"CustomizeSwat", &CustomizeSwat::Messages()},
        {"Loadout", &LoadoutManager::Messages()},
        {"RewardedAds", &RewardedAds::Messages()},
    };
    return targets;
}

// Wraps a component's Fields().Read as a plain function, the form that CheckedFields::Check is
// handed below.
template <class T>
void ReadInto(const AssetReader& object, T& target) {
    T::Fields().Read(object, target);
}

// The weapon's item record decides what its button may pass.
WeaponEntry ReadWeapon(const AssetReader& w, AssetError& nested) {
    WeaponEntry entry;
    entry.name = w.String("name");
    entry.primary = w.Enum("kind", {"primary", "secondary"}) == 0;
    entry.cost = w.Int("cost", {.min = 0.0, .max = 1000000.0});
    entry.key = w.StringOr("key", "");
    entry.free = w.BoolOr("free", false);
    const AssetReader model = w.OptionalObject("model");
    entry.modelSize = model.Vector3Or("size", entry.modelSize, {.min = 0.01, .max = 5.0});
    entry.modelColor = model.ColorOr("color", entry.modelColor);
    const std::string itemAsset = w.String("item");
    // After an error in this entry or in an earlier item no further item is loaded, which also
    // keeps the first item error from being overwritten by a later success.
    if (!w.ok() || nested.failed()) return entry;
    // The item is needed only to compare names and is freed on return.
    std::unique_ptr<Item> item;
    nested = ItemLoader::Load(itemAsset, item);
    if (nested.failed()) return entry;
    if (entry.primary && entry.name != item->itemName)
        w.Fail("name", "a primary passes its item's itemName \"" + item->itemName + "\", not \"" + entry.name + "\"");
    else if (!entry.primary && entry.name != item->name)
        w.Fail("name", "a secondary passes its item asset's name \"" + item->name + "\", not \"" + entry.name + "\"");
    return entry;
}

// Reads the table in order, counting the keyed weapons apart from the rest. With the keys "",
// "M16L", "", "AK47L" the count is 0 at "M16L" and 1 at "AK47L", so weapons without a key may
// stand anywhere between. Item errors go to nested, errors in the table itself to the reader.
void ReadWeapons(const AssetReader& list, LoadoutAsset& scene, AssetError& nested) {
    int keyed = 0;
    for (int i = 0; i < list.size() && list.ok(); ++i) {
        const AssetReader w = list.At(i).AsObject();
        scene.weapons.push_back(ReadWeapon(w, nested));
        const WeaponEntry& entry = scene.weapons.back();
        if (entry.key.empty() || !w.ok()) continue;
        // The colour screen reads ownership back by position: the i-th keyed weapon is key i.
        if (keyed >= CustomizeSwat::kWeaponKeys)
            w.Fail("key", "only six weapons carry an ownership key");
        else if (entry.key != PrefKeys::Weapons[keyed])
            w.Fail("key", "keyed weapon " + std::to_string(keyed) + " must be \"" + PrefKeys::Weapons[keyed] +
                              "\", got \"" + entry.key + "\"");
        ++keyed;
    }
}

// Compares the colours with the customize fields, as both are indexed by slot. The fields are read
// into a throwaway CustomizeSwat so that the lock flags can be inspected before the real component
// exists.
void CheckSlots(const AssetReader& file, const LoadoutAsset& scene) {
    const AssetReader customize = file.Object("customize");
    CustomizeSwat probe;
    CustomizeSwat::Fields().Read(customize, probe);
    if (!file.ok()) return;
    // The order of these tests matters: isLockedBools[0] is reached only when the vector is known
    // to hold its six flags.
    if (scene.slots.size() != CustomizeSwat::kSlotCount)
        file.Fail("colors", "the colour screen has six slots, got " + std::to_string(scene.slots.size()));
    else if (probe.isLockedBools.size() != CustomizeSwat::kSlotCount)
        customize.Fail("isLockedBools", "needs one flag per slot, six");
    else if (probe.isLockedBools[0])
        customize.Fail("isLockedBools", "slot 0 (blue) is owned from the start: its flag must be false");
}

// Makes sure of the elements BuildFrom fetches by a fixed name, each of the kind it is used as, so
// that a misnamed panel is a load error and not a broken screen. ColorPrice is not listed because
// the builder can do without it.
AssetError CheckWiring(const UiLayout& ui) {
    using K = UiLayout::Kind;
    const std::pair<const char*, K> fixed[] = {
        {"Dollars", K::Label},     {"Price", K::Label},     {"LoadoutView", K::Panel}, {"PrimaryList", K::Panel},
        {"SecondaryList", K::Panel}, {"ColorView", K::Panel}, {"BuyColor", K::Button},   {"WatchAdPanel", K::Panel},
    };
    for (const auto& [name, kind] : fixed) {
        const UiLayout::Element* e = ui.Find(name);
        if (!e) return {ui.assetName + ": elements: the loadout needs an element named \"" + name + "\""};
        if (e->kind != kind) return {ui.assetName + ": " + name + ": must be of another kind for the loadout's wiring"};
    }
    return {};
}

// Each weapon's rows are named after it, so a name may stand for one weapon and no other element.
AssetError CheckRowNames(const LoadoutAsset& scene) {
    // Primaries and secondaries are compared together, since their rows end up on one screen and
    // are looked up by name alone. Of two equal names the later is reported: entries 1 and 4 alike
    // give weapons[4].
    for (size_t i = 0; i < scene.weapons.size(); ++i) {
        const std::string& name = scene.weapons[i].name;
        for (size_t j = 0; j < i; ++j)
            if (scene.weapons[j].name == name)
                return {scene.assetName + ": weapons[" + std::to_string(i) + "].name: another weapon is named \"" +
                        name + "\""};
        // This check has to run before AddRows, which puts these same Entry and Buy names into the
        // layout.
        for (const char* row : {"Entry", "Buy", "Model"})
            if (scene.ui.Find(name + row))
                return {scene.ui.assetName + ": " + name + row + ": the name of weapon \"" + name + "\"'s row"};
    }
    return {};
}

// Reads the whole scene file first and opens the level and the screen only when it is in order.
// Failure at any stage leaves out untouched, because only a complete scene is moved into it.
AssetError Load(std::string_view sceneAsset, LoadoutAsset& out) {
    const AssetReader file = platform::Assets::Open(sceneAsset);
    LoadoutAsset scene;
    scene.assetName = file.file();
    const std::string level = file.String("level");
    const std::string ui = file.String("ui");
    const AssetReader camera = file.Object("camera");
    scene.camera.position = camera.Vector3("position", kWorld);
    scene.camera.rotation = camera.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    // Passing the member as its own fallback keeps the struct's initial value, here 60, when the
    // asset gives none. The row measures below work the same way.
    scene.fieldOfView = camera.FloatOr("fieldOfView", scene.fieldOfView, {.min = 10.0, .max = 170.0});
    scene.primaryDisplay = file.Vector3("primaryDisplay", kWorld);
    scene.secondaryDisplay = file.Vector3("secondaryDisplay", kWorld);
    scene.squadDisplay = file.Vector3("squadDisplay", kWorld);
    scene.preview = file.Vector3("preview", kWorld);
    const AssetReader rows = file.Object("rows");
    scene.rows.size = rows.Vector2Or("size", scene.rows.size, {.min = 1.0, .max = 2000.0});
    scene.rows.spacing = rows.FloatOr("spacing", scene.rows.spacing, {.min = 1.0, .max = 2000.0});
    scene.rows.top = rows.FloatOr("top", scene.rows.top, {.min = 0.0, .max = 2000.0});
    scene.rows.buySize = rows.Vector2Or("buySize", scene.rows.buySize, {.min = 1.0, .max = 2000.0});
    scene.rows.fontSize = rows.IntOr("fontSize", scene.rows.fontSize, {.min = 1.0, .max = 200.0});
    scene.rows.color = rows.ColorOr("color", scene.rows.color);

    // Item errors come from other files, so they are held apart from this file's reader and
    // returned only after the file's own errors have been ruled out.
    AssetError nested;
    ReadWeapons(file.Array("weapons"), scene, nested);
    const AssetReader colors = file.Array("colors");
    for (int i = 0; i < colors.size(); ++i) {
        const AssetReader c = colors.At(i).AsObject();
        scene.slots.push_back({c.String("name"), c.Color("color")});
    }
    // CheckSlots reports through the reader, so it must come before Finish.
    CheckSlots(file, scene);
    scene.customize.Check(file.Object("customize"), &ReadInto<CustomizeSwat>);
    scene.ads.Check(file.Object("ads"), &ReadInto<Ads>);
    scene.rewarded.Check(file.OptionalObject("rewarded"), &ReadInto<RewardedAds>);
    if (AssetError e = file.Finish(); e.failed()) return e;
    if (nested.failed()) return nested;
    if (AssetError e = LevelLayout::Load(level, scene.level); e.failed()) return e;
    if (AssetError e = UiLayout::Load(ui, LoadoutTargets(), scene.ui); e.failed()) return e;
    if (AssetError e = CheckWiring(scene.ui); e.failed()) return e;
    if (AssetError e = CheckRowNames(scene); e.failed()) return e;
    out = std::move(scene);
    return {};
}

// A stand-in officer: a body box (its uniform is the body's mesh and material) and a head.
platform::SkinnedMeshRenderer* Officer(const char* name, Vector3 position, const platform::MaterialPtr& uniform) {
    platform::GameObject* root = Primitives::Node(name, nullptr, position, {0.0f, 180.0f, 0.0f});
    platform::GameObject* body = Primitives::Node("Body", &root->transform(), {0.0f, 0.75f, 0.0f});
    // The scale is set on the body and not on the root, so the head, a sibling of the body, keeps
    // its own proportions. The offset of 0.75 is half the height of 1.5, which puts the root at
    // the officer's feet.
    body->transform().localScale = {0.55f, 1.5f, 0.3f};
    auto* skin = body->AddComponent<platform::SkinnedMeshRenderer>();
    skin->sharedMesh = Primitives::Cube();
    skin->sharedMaterial = uniform;
    Primitives::Box("Head", &root->transform(), {0.0f, 1.68f, 0.0f}, {}, {0.26f, 0.3f, 0.26f},
                    {0.85f, 0.7f, 0.58f, 1.0f}, false);
    // Callers get the renderer, whose material is the uniform, and reach the whole officer through
    // its transform's parent.
    return skin;
}

// The rows of one list: the entry button, and beside it its buy button, hidden until offered.
void AddRows(UiLayout& ui, const LoadoutAsset& scene, bool primary) {
    UiLayout::Element* list = nullptr;
    // Walks the element tree with an explicit stack, as the list panel may be nested. CheckWiring
    // has already established that both panels exist, so list is set once the loop ends.
    std::vector<UiLayout::Element*> stack;
    for (UiLayout::Element& e : ui.elements) stack.push_back(&e);
    while (!stack.empty() && !list) {
        UiLayout::Element* e = stack.back();
        stack.pop_back();
        if (e->name == (primary ? "PrimaryList" : "SecondaryList")) list = e;
        for (UiLayout::Element& child : e->children) stack.push_back(&child);
    }
    const Rows& rows = scene.rows;
    int row = 0;
    for (const WeaponEntry& w : scene.weapons) {
        if (w.primary != primary) continue;
        // Only weapons of this kind advance the row, so each list is filled without gaps. With the
        // defaults the rows lie at -60, -120 and -180.
        const float y = -(rows.top + static_cast<float>(row++) * rows.spacing);
        UiLayout::Element entry;
        entry.name = w.name + "Entry";
        entry.kind = UiLayout::Kind::Button;
        entry.anchor = {0.0f, 1.0f};
        entry.size = rows.size;
        entry.position = {15.0f, y};
        entry.text = w.name + (w.free ? "  (free)" : "  $" + std::to_string(w.cost));
        entry.fontSize = rows.fontSize;
        entry.color = rows.color;
        // list stays valid while rows are added, since they grow its own children and not the
        // vector that holds the panel.
        list->children.push_back(entry);
        UiLayout::Element buy;
        buy.name = w.name + "Buy";
        buy.kind = UiLayout::Kind::Button;
        buy.anchor = {1.0f, 1.0f};
        buy.size = rows.buySize;
        // Lowers the buy button by half the difference in height to line up the middles: with
        // heights of 52 and 44 it sits 4 below the entry's y.
        buy.position = {-15.0f, y - (rows.size.y - rows.buySize.y) * 0.5f};
        buy.text = "Buy";
        buy.fontSize = rows.fontSize;
        buy.color = {0.2f, 0.5f, 0.25f, 1.0f};
        buy.active = false;
        list->children.push_back(buy);
    }
}

}  // namespace

// Runs the same load as a build, then drops the result, so no scene objects are made.
AssetError LoadoutScene::Check(std::string_view sceneAsset) {
    LoadoutAsset scene;
    return Load(sceneAsset, scene);
}

bool LoadoutScene::Build(platform::Engine& engine, std::string& error) { return BuildFrom(kScene, engine, error); }

// Creates the scene in dependency order: the level and camera, the screen's components, the layout
// that calls them, then the references from the components back to the built elements. On failure
// error holds the load's message and nothing has been built.
bool LoadoutScene::BuildFrom(std::string_view sceneAsset, platform::Engine& engine, std::string& error) {
    LoadoutAsset scene;
    if (AssetError e = Load(sceneAsset, scene); e.failed()) {
        error = e.message;
        return false;
    }
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    scene.level.Build();
    platform::GameObject* cameraObject =
        Primitives::Node("Main Camera", nullptr, scene.camera.position, scene.camera.rotation);
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<platform::Camera>()->fieldOfView = scene.fieldOfView;

    // Stays open until the function returns, so that components added early still receive their
    // references, set much further down, within the batch.
    platform::ActivationBatch batch(engine);
    // One material for each slot, in slot order. CheckSlots guarantees six slots, so the calls to
    // front() below have a material to take.
    std::vector<platform::MaterialPtr> uniforms;
    for (const Slot& s : scene.slots) uniforms.push_back(platform::Material::Create("Swat" + s.name, s.color));

    platform::GameObject* screen = platform::GameObject::Create("Loadout");
    // This manager answers the layout's "Loadout" calls; the weapon entries get managers of their
    // own below.
    auto* back = screen->AddComponent<LoadoutManager>();
    auto* customize = screen->AddComponent<CustomizeSwat>();
    scene.customize.ApplyTo(*customize);
    scene.ads.ApplyTo(*screen->AddComponent<Ads>());
    auto* rewarded = screen->AddComponent<RewardedAds>();
    scene.rewarded.ApplyTo(*rewarded);

    AddRows(scene.ui, scene, true);
    AddRows(scene.ui, scene, false);
    // The components must exist by now, because the layout's button calls are bound to them while
    // it is built.
    const UiLayout::Built built = scene.ui.Build("LoadoutUI", [&](std::string_view target) -> platform::Component* {
        if (target == "CustomizeSwat") return customize;
        if (target == "Loadout") return back;
        if (target == "RewardedAds") return rewarded;
        return nullptr;
    });
    platform::Ref<platform::Text> dollars = built.Get<platform::Text>("Dollars");
    platform::GameObject* watchAd = built.Object("WatchAdPanel");
    back->watchAddPanel = watchAd;
    rewarded->currencyText = dollars;
    screen->AddComponent<ScreenFocus>()->alwaysFree = true;

    // Display models, one per entry of each kind, all hidden until an owned entry is pressed.
    std::vector<platform::Ref<platform::GameObject>> primaryModels;
    std::vector<platform::Ref<platform::GameObject>> secondaryModels;
    std::vector<platform::Ref<platform::GameObject>> buyButtons;
    // A separate pass, so that the model and button lists are complete before any entry's manager
    // is given them.
    for (const WeaponEntry& w : scene.weapons) {
        platform::GameObject* model = Primitives::Box(w.name + "Model", nullptr,
                                                      w.primary ? scene.primaryDisplay : scene.secondaryDisplay,
                                                      {0.0f, 90.0f, 0.0f}, w.modelSize, w.modelColor, false);
        model->SetActive(false);
        (w.primary ? primaryModels : secondaryModels).push_back(model);
        buyButtons.push_back(built.Object(w.name + "Buy"));
    }

    // Counted for each kind, unlike buyIndex, which is the position in the whole table. A primary,
    // a secondary and another primary get buyIndex 0, 1 and 2, but model indices 0, 0 and 1.
    int primaryIndex = 0;
    int secondaryIndex = 0;
    for (size_t i = 0; i < scene.weapons.size(); ++i) {
        const WeaponEntry& w = scene.weapons[i];
        platform::GameObject* entryObject = built.Object(w.name + "Entry");
        auto* entry = entryObject->AddComponent<LoadoutManager>();
        entry->primaryGuns = primaryModels;
        entry->secondaryGuns = secondaryModels;
        entry->locked = !w.free;
        entry->cost = w.cost;
        entry->costText = built.Get<platform::Text>("Price");
        entry->watchAddPanel = watchAd;
        entry->buyButtons = buyButtons;
        entry->buyIndex = static_cast<int>(i);
        entry->currencyText = dollars;
        entry->weaponName = w.key;
        auto* button = entryObject->GetComponent<platform::Button>();
        if (w.primary) {
            // The name goes to the inventory call and the index to the display call; the index
            // must match the weapon's place in primaryModels, which was filled in the same table
            // order.
            button->onClick.AddCall(entry, "AddPrimary", platform::UIEvent::Argument::String(w.name));
            button->onClick.AddCall(entry, "ChangeGun", platform::UIEvent::Argument::Int(primaryIndex++));
        } else {
            button->onClick.AddCall(entry, "AddSecondary", platform::UIEvent::Argument::String(w.name));
            button->onClick.AddCall(entry, "ChangeSecondaryGun", platform::UIEvent::Argument::Int(secondaryIndex++));
        }
        // The buy button calls the manager on its own weapon's entry, where that weapon's cost and
        // key are held.
        buyButtons[i]->GetComponent<platform::Button>()->onClick.AddCall(entry, "Buy");
        // Table order makes the position in weaponsCustomization equal to the key's index, which
        // ReadWeapons has checked.
        if (!w.key.empty()) customize->weaponsCustomization.push_back({0, entryObject});
    }

    platform::SkinnedMeshRenderer* squad = Officer("SquadDisplay", scene.squadDisplay, uniforms.front());
    platform::SkinnedMeshRenderer* preview = Officer("PreviewOfficer", scene.preview, uniforms.front());
    // The preview officer starts hidden and the squad display visible, matching their roles below
    // as the object to enable and the one to disable.
    preview->transform().parent()->gameObject().SetActive(false);
    customize->uiToDisable = built.Object("LoadoutView");
    customize->swatToDisable = &squad->transform().parent()->gameObject();
    customize->swatCustomizable = &preview->transform().parent()->gameObject();
    customize->uiToEnable = built.Object("ColorView");
    customize->skinnedMesh = preview;
    customize->skinnedMesh2 = squad;
    // The slots differ in material only, so the same cube is repeated to keep the mesh list as
    // long as the material list.
    customize->swatMesh.assign(scene.slots.size(), Primitives::Cube());
    customize->swatMaterial = uniforms;
    customize->buyButton = built.Object("BuyColor");
    customize->watchAddPanel = watchAd;
    customize->currencyText = dollars;
    // An optional label. Its text is taken from the component after ApplyTo, so it shows the cost
    // in force and not a number typed into the layout.
    if (auto* price = built.Get<platform::Text>("ColorPrice")) price->text = std::to_string(customize->cost);
    return true;
}

}  // namespace content
