/*
 * Registers the two hand-over operations by name and carries them out, changing the parent before
 * writing the local pose, because a local position is measured from the current parent.
 */
#include "player/MagParenting.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

const platform::MessageTable& MagParenting::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("ParentLeftHand", &MagParenting::ParentLeftHand)
                                                    .Add("ParentRighthand", &MagParenting::ParentRighthand);
    return table;
}

void MagParenting::ParentLeftHand() {
    if (!mag || !leftHand) return;
    platform::Transform& m = mag->transform();
    m.SetParent(&leftHand->transform(), true);
    // With the flag off, the magazine keeps the place it had in the world and simply follows the
    // hand.
    if (!changeLeftPosition) return;
    m.localPosition = magPositionLeftparent;
    m.SetLocalEulerAngles(magRotationLeftParent);
}

void MagParenting::ParentRighthand() {
    if (!mag || !gun) return;
    platform::Transform& m = mag->transform();
    m.SetParent(&gun->transform(), true);
    if (!changeRightPosition) return;
    m.localPosition = magPosition;
    m.SetLocalEulerAngles(magRotation);
}
