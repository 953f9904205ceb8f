/*
 * Ties two effects of a volume's profile to the component's enabled state; without a volume or
 * profile both pointers stay null and switching does nothing.
 */
#include "interaction/DoorCamera.h"

#include "platform/render/PostProcessVolume.h"

void DoorCamera::Awake() {
    if (!postProcessVolume || !postProcessVolume->profile) return;
    profile_ = postProcessVolume->profile;
    colorGrading = &profile_->colorGrading;
    grain = &profile_->grain;
}

void DoorCamera::OnEnable() { Switch(true); }
void DoorCamera::OnDisable() { Switch(false); }

void DoorCamera::Switch(bool on) {
    if (colorGrading) colorGrading->enabled = on;
    if (grain) grain->enabled = on;
}
