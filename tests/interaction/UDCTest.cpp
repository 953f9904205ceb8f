#include <gtest/gtest.h>

#include "DoorRig.h"
#include "interaction/DoorCamera.h"
#include "interaction/HandleInteraction.h"
#include "interaction/UDC.h"
#include "interaction/UDCamera.h"
#include "platform/render/PostProcessVolume.h"

namespace {

using namespace door_test;
using test_support::ExpectNear;

constexpr int kInteractableLayer = 12;

// A door turned 90 degrees with its under-door camera, the device, and the view: the rig
// holding the inactive view (camera, fade, camera-feed look) and the fade's volume inside it.
struct UdcRig {
    DoorRig d{{0.0f, 0.0f, 2.0f}, 90.0f, DoorAxis::x};
    UDC* udc = nullptr;
    HandleInteraction* handler = nullptr;
    GameObject* device = nullptr;
    GameObject* cameraRig = nullptr;
    GameObject* view = nullptr;
    GameObject* fade = nullptr;
    DoorCamera* feed = nullptr;

    UdcRig() {
        ActivationBatch batch(d.rig.engine);
        Transform& root = d.root->transform();
        // The player stands at z 0 and looks along +z at the door's collider.
        GameObject* box = player_test::Box("udc", d.rig.player->worldCamera->position() + Vector3(0, 0, 1.2f),
                                           {0.6f, 0.4f, 0.1f}, kInteractableLayer);
        box->GetComponent<BoxCollider>()->isTrigger = true;
        udc = box->AddComponent<UDC>();
        udc->interactionType = InteractionType::Hold;
        udc->interactionTime = 0.5f;
        udc->interactionMessage = "Look under";
        udc->player = d.rig.player;
        udc->door = d.door;
        udc->udcPoint = &player_test::Child("udcPoint", root, {0, 0.02f, 0.3f})->transform();
        udc->udcPoint2 = &player_test::Child("udcPoint2", root, {0, 0.02f, -0.3f})->transform();
        udc->cameraPoint = &player_test::Child("cameraPoint", root, {0, 0.05f, 0.1f})->transform();
        udc->cameraPoint2 = &player_test::Child("cameraPoint2", root, {0, 0.05f, -0.1f})->transform();
        udc->y1 = 30.0f;
        udc->y2 = 210.0f;
        device = GameObject::Create("device");
        device->SetActive(false);
        udc->udc = device;

        cameraRig = GameObject::Create("udcCamera");
        udc->udcCamera = &cameraRig->transform();
        view = player_test::Child("udcCameraObject", cameraRig->transform());
        view->SetActive(false);
        view->AddComponent<Camera>()->depth = 1.0f;
        PostProcessVolume* look = view->AddComponent<PostProcessVolume>();
        look->priority = 10.0f;
        feed = view->AddComponent<DoorCamera>();
        feed->postProcessVolume = look;
        fade = player_test::Child("VolumeObject", view->transform());
        fade->AddComponent<PostProcessVolume>()->priority = 20.0f;
        UDCamera* fader = view->AddComponent<UDCamera>();
        fader->fadeInTimer = 0.25f;
        fader->VolumeObject = fade;
        d.rig.player->udcCameraObject = view;

        handler = d.rig.player->handleInteraction.get();
        handler->interactionDistance = 3.0f;
        handler->mask = 1u << kInteractableLayer;
    }

    bool gradingOn() const { return feed->colorGrading && feed->colorGrading->enabled && feed->grain->enabled; }
    // Holds the button until the view switches; the frames it took.
    int Hold() {
        const bool before = d.rig.player->usingUDC;
        handler->WarnMobile();
        int n = 0;
        while (d.rig.player->usingUDC == before && n < 200) {
            d.Step();
            ++n;
        }
        handler->HoldInteractionFalse();
        return n;
    }
};

// Each side's device point, camera point and yaw, at a door turned 90 degrees.
TEST(UnderDoorCamera, PlacesTheDeviceAndTheRigOnThePlayersSide) {
    for (bool positive : {true, false}) {
        SCOPED_TRACE(positive ? "positive" : "negative");
        UdcRig u;
        u.d.Step();
        u.d.rig.player->positive = positive;
        EXPECT_EQ(u.Hold(), 32);
        const Transform& devicePoint = positive ? *u.udc->udcPoint : *u.udc->udcPoint2;
        const Transform& rigPoint = positive ? *u.udc->cameraPoint : *u.udc->cameraPoint2;
        const float yaw = positive ? 30.0f : 210.0f;
        EXPECT_TRUE(u.udc->udcEnabled);
        EXPECT_TRUE(u.device->activeSelf());
        ExpectNear(u.device->transform().position(), devicePoint.position(), 1e-4f, "device");
        ExpectNear(u.cameraRig->transform().position(), rigPoint.position(), 1e-4f, "rig");
        EXPECT_FLOAT_EQ(u.device->transform().localEulerAngles().y, yaw);
        EXPECT_FLOAT_EQ(u.cameraRig->transform().localEulerAngles().y, yaw);
        // The door is turned, so the points lie along world x.
        EXPECT_NEAR(devicePoint.position().x, positive ? 0.3f : -0.3f, 1e-4f);
    }
}

// The fade at each switch-on for its time; grading and grain exactly while the view is on; the
// prompt hidden; and the second hold ends the view wherever the player looks.
TEST(UnderDoorCamera, TheViewFadesInShowsTheFeedLookAndEndsFromAnywhere) {
    UdcRig u;
    u.d.Step();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(u.gradingOn());
        u.Hold();
        EXPECT_TRUE(u.d.rig.player->usingUDC);
        EXPECT_FALSE(u.view->activeSelf()) << "the player shows it in its next frame";
        int fadeFrames = 0;
        for (int i = 0; i < 60; ++i) {
            u.d.Step();
            EXPECT_TRUE(u.view->activeSelf());
            EXPECT_TRUE(u.gradingOn());
            fadeFrames += u.fade->activeInHierarchy() ? 1 : 0;
        }
        EXPECT_EQ(fadeFrames, 17);  // from the switch-on while 0.25 s has not passed
        // Look away: the hold still acts on the under-door camera.
        u.d.rig.body->transform().SetRotation(Quaternion::Euler(0, 120, 0));
        u.d.Step();
        EXPECT_EQ(u.handler->interactable1.get(), u.udc);
        u.Hold();
        EXPECT_FALSE(u.d.rig.player->usingUDC);
        EXPECT_FALSE(u.device->activeSelf());
        u.d.Step();
        EXPECT_FALSE(u.view->activeSelf());
        EXPECT_FALSE(u.gradingOn());
        u.d.rig.body->transform().SetRotation(Quaternion::identity());
        u.d.Step();
    }
}

// Someone opens the door while the view is on: the view ends at once and the player is free.
TEST(UnderDoorCamera, TheViewEndsWhenTheDoorStopsBeingClosed) {
    UdcRig u;
    u.d.Step();
    u.Hold();
    u.d.Step(5);
    Runner* officer = GameObject::Create("officer")->AddComponent<Runner>();
    officer->StartSequence(u.d.door->AIOpenDoor(true));
    EXPECT_TRUE(u.d.rig.player->usingUDC) << "the door still reads closed while it swings";
    const int frames = u.d.rig.StepUntil([&] { return !u.d.rig.player->usingUDC; });
    EXPECT_TRUE(u.d.door->opened);
    EXPECT_LE(frames, 40);
    EXPECT_FALSE(u.udc->udcEnabled);
    EXPECT_FALSE(u.device->activeSelf());
    EXPECT_FALSE(u.udc->canInteract);
    u.d.Step();
    EXPECT_FALSE(u.view->activeSelf());
}

}  // namespace
