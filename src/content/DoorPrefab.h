#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/DoorAxis.h"
#include "interaction/DoorKick.h"
#include "interaction/DoorMain.h"
#include "interaction/Interactable.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/assets/FieldTable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class Player;

namespace content {

// A door as assets/prefabs/door.json describes it: the DoorMain's values (under "door"), the
// prompts of its four interactables, the leaf's size and colour and its sound's reach. A level
// places doors by name, position, yaw, axis and lock.
//
//   <name> (DoorMain, positional AudioSource)           the doorway's centre at floor level
//   └─ frame        turned so its z runs along the door's axis (through the doorway)
//      ├─ hinge     the leaf's pivot (DoorMain::door), at one jamb
//      │  ├─ leaf      solid box tagged "door" on "Door", a navmesh obstacle while closed
//      │  ├─ peek      trigger tagged "peekDoor" over the lock: DoorPeek
//      │  ├─ open      trigger tagged "door" above it: DoorOpen
//      │  ├─ kick      trigger tagged "door" on the hinge half: DoorKick
//      │  └─ udc       trigger tagged "door" along the floor gap: UDC (Hold)
//      ├─ udcPoint, udcPoint2, cameraPoint, cameraPoint2   the under-door camera's places
//      ├─ lookAtPoint  where the officers face and stack
//      ├─ doorway      NavMeshLink from one room to the other
//      ├─ positive, negative   side volumes (triggers on "Ignore Raycast"): "positive" on the
//      │                       frame's -z, where the side test fails (see SideVolume)
//      ├─ positionHolder1 (negative side), positionHolder2 (positive side)  stack-up points
//      └─ entrance     trigger tagged "entrance" with its EntryController
//   <name>Device     the under-door camera device, a root so its yaw is a world yaw as the rig's is
//
// The interaction triggers sit on the leaf and stand proud of both its faces, so the look ray
// meets them from either side, and they swing away with it: an open doorway holds nothing a
// shot or a look could stop on. Shots read "peekDoor" over the lock and "door" elsewhere.
class DoorPrefab {
public:
    struct Leaf {
        static const platform::FieldTable& Fields();
        float width = 0.96f;
        float height = 2.15f;
        float thickness = 0.05f;
        platform::Color color{0.45f, 0.3f, 0.18f, 1.0f};
    };
    struct Sound {
        static const platform::FieldTable& Fields();
        float maxDistance = 25.0f;
    };
    // Where a level puts one door.
    struct Placement {
        std::string name;
        platform::Vector3 position;   // the doorway's centre at floor level
        float yaw = 0.0f;             // the root's, degrees
        DoorAxis doorAxis = DoorAxis::z;
        bool isLocked = false;
        platform::MaterialPtr leafMaterial;   // null: a plain material of the leaf's colour
    };

    // How far each interaction trigger stands out of the leaf's faces, and the side volumes'
    // reach from the door: they hold every stack-up point of their side, and two doors 3 m from
    // a shared corner keep their volumes apart (a character in two doors' volumes would carry
    // the flag of whichever it entered last to the other door).
    static constexpr float kProud = 0.1f;
    static constexpr float kGap = 0.02f;
    static constexpr float kSideDepth = 1.7f;
    static constexpr float kSideWidth = 2.2f;

    // A side volume in the frame's space (x along the leaf, z through the doorway).
    struct Volume {
        platform::Vector3 center;
        platform::Vector3 size;
    };
    // The volume tagged "positive" (positiveTag) or "negative". The player's own motions swing
    // the leaf to -angle from the side test's side (frame z > 0) and the AI's motions to
    // +angle for a true flag, so the flag must read false there: the "negative" volume lies on
    // the frame's +z with positionHolder2, the "positive" one on -z with positionHolder1, and
    // a door swings away from whoever opens it, player or AI, from either side.
    Volume SideVolume(bool positiveTag) const;
    // The frame's yaw within the root for an axis: the frame's z runs along the door's axis.
    static float FrameYaw(DoorAxis axis) { return axis == DoorAxis::x ? 90.0f : 0.0f; }
    // The leaf's swing: a quarter disc about the hinge (frame x -width/2) on each side.
    float SwingRadius() const { return leaf.width + leaf.thickness; }
    // Whether a point of the frame's floor (along its x, across the doorway) lies in the swing.
    bool InSwing(float along, float across) const;

    // The stack-up set's points, in the frame's space for the positive set (the other set
    // mirrors across): a and b beside the door, c and d inside the room (for an entry from the
    // other side), a1 and b1 the approach. Officer 0 takes a, a1 and d; officer 1 b, b1 and c.
    struct SetPoint {
        const char* name;
        float along;
        float across;
    };
    static constexpr std::array<SetPoint, 6> kSetPoints{{{"aPosition", -0.8f, 0.6f},
                                                          {"bPosition", 0.8f, 0.6f},
                                                          {"cPosition", -1.0f, 1.4f},
                                                          {"dPosition", 1.0f, 1.4f},
                                                          {"a1Position", -0.9f, 1.8f},
                                                          {"b1Position", 0.9f, 1.8f}}};

    std::string assetName;
    Leaf leaf;
    Sound sound;

    static platform::AssetError Load(std::string_view assetName, DoorPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, DoorPrefab& out);
    // Reads one placement of a level's "doors" list; problems go on the reader.
    static Placement ReadPlacement(const platform::AssetReader& object);

    // Builds a door for the player, with the mission's under-door camera rig. Returns its DoorMain.
    DoorMain* Build(const Placement& placement, Player& player, platform::Transform* udcCamera) const;

private:
    platform::CheckedFields<DoorMain> door_;
    platform::CheckedFields<Interactable> open_;
    platform::CheckedFields<Interactable> peek_;
    platform::CheckedFields<DoorKick> kick_;
    platform::CheckedFields<Interactable> udc_;
};

}  // namespace content
