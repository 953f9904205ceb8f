/*
 * Turns the under-door asset into a checked set of settings and those into live game objects. Load
 * opens the asset and Read fills the lens and the two looks from it; Build then copies them into a
 * camera rig and hands the inner object to the player. Build changes only its own copies, so the
 * settings stay as read.
 */
#include "content/UnderDoorView.h"

#include <memory>
#include <utility>

#include "content/Primitives.h"
#include "interaction/DoorCamera.h"
#include "interaction/UDCamera.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "player/Player.h"

namespace content {

namespace {

// The vignette is off before its fields are read, while colour grading and grain start from what
// the caller's profile holds.
void ReadLook(const platform::AssetReader& o, platform::PostProcessProfile& out) {
    out.vignette.enabled = false;
    platform::VignetteSettings::Fields().Read(o.OptionalObject("vignette"), out.vignette);
    platform::ColorGradingSettings::Fields().Read(o.OptionalObject("colorGrading"), out.colorGrading);
    platform::GrainSettings::Fields().Read(o.OptionalObject("grain"), out.grain);
}

platform::PostProcessVolume* Volume(platform::GameObject& object, const platform::PostProcessProfile& look,
                                    float priority) {
    platform::PostProcessVolume* volume = object.AddComponent<platform::PostProcessVolume>();
    // Each volume gets its own copy of the look, so switching an effect on one leaves the
    // UnderDoorView and the other volume untouched.
    volume->profile = std::make_shared<platform::PostProcessProfile>(look);
    volume->isGlobal = true;
    volume->priority = priority;
    return volume;
}

}  // namespace

const platform::FieldTable& UnderDoorView::Lens::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Lens>("UnderDoorView camera")
        .Float("fieldOfView", &Lens::fieldOfView, {.min = 10.0, .max = 170.0, .unit = "deg"})
        .Float("nearClipPlane", &Lens::nearClipPlane, {.min = 0.001, .max = 10.0, .unit = "m"})
        .Float("farClipPlane", &Lens::farClipPlane, {.min = 1.0, .max = 100000.0, .unit = "m"})
        .Float("fadeInTimer", &Lens::fadeInTimer, {.min = 0.0, .max = 10.0, .unit = "s"});
    return table;
}

platform::AssetError UnderDoorView::Read(const platform::AssetReader& file, UnderDoorView& out) {
    UnderDoorView view;
    view.assetName = file.file();
    const platform::AssetReader camera = file.Object("camera");
    Lens::Fields().Read(camera, view.lens);
    // The two ranges overlap, so a pair can pass both and still be reversed: near 5 with far 2 is
    // refused here, and so are equal planes. A camera that already failed is not compared.
    if (camera.ok() && view.lens.farClipPlane <= view.lens.nearClipPlane)
        camera.Fail("farClipPlane", "must be beyond nearClipPlane");
    // The feed's two effects are the view's own switch: the file gives their looks.
    ReadLook(file.Object("feed"), view.feed);
    ReadLook(file.Object("fade"), view.fade);
    return file.FinishInto(view, out);
}

platform::AssetError UnderDoorView::Load(std::string_view assetName, UnderDoorView& out) {
    return Read(platform::Assets::Open(assetName), out);
}

platform::Transform* UnderDoorView::Build(Player& player) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    platform::GameObject* rig = Primitives::Node("udcCamera", nullptr);
    platform::GameObject* view = Primitives::Node("udcCameraObject", &rig->transform());
    // Switched off before the first component is attached, so none of them is added to an active
    // object.
    view->SetActive(false);
    platform::Camera* camera = view->AddComponent<platform::Camera>();
    camera->depth = 1.0f;
    camera->fieldOfView = lens.fieldOfView;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;

    platform::PostProcessProfile feedLook = feed;
    feedLook.colorGrading.enabled = false;   // DoorCamera switches both on with the view
    feedLook.grain.enabled = false;
    DoorCamera* feedSwitch = view->AddComponent<DoorCamera>();
    feedSwitch->postProcessVolume = Volume(*view, feedLook, kFeedPriority);

    platform::GameObject* fadeObject = Primitives::Node("VolumeObject", &view->transform());
    fadeObject->SetActive(false);
    // Unlike the feed, the fade keeps its effect flags as read; its inactive object is what holds
    // it back.
    Volume(*fadeObject, fade, kFadePriority);
    UDCamera* fader = view->AddComponent<UDCamera>();
    fader->fadeInTimer = lens.fadeInTimer;
    fader->VolumeObject = fadeObject;

    // The player gets the inner object, which starts inactive; the caller gets the outer rig,
    // which can be placed without touching that state.
    player.udcCameraObject = view;
    return &rig->transform();
}

}  // namespace content
