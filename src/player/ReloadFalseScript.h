#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Player;

// Sits on an arms or weapon model whose animations send events, and hands each event on to the
// player: the animator sends its clip events to the components of its own object, and the
// player lives elsewhere. The player is the one on the object tagged "Player", found when the
// relay wakes; a relay that found none ignores its events with a debug line.
class ReloadFalseScript : public platform::Component {
public:
    PLATFORM_MESSAGES

    platform::Ref<Player> player;

    void Awake() override;

    void Throw();
    void GrenadeFalse();
    void GrenadeTrue();
    // The syringe's injection: the bleeding stops and the vignette fades back on this
    // component, so the fade ends when the syringe is put away.
    void StopBleeding();
    void PlayEquipSoundParent();
    void PlayUnEquipSoundParent();
    void CheckGrenadeCountParent();
    void ChangeHealParent();
    void SyringrAnimFalseParent();
    void ReloadFalseParent();
    void ReloadDropParent();
    void ReloadSwitchParent();
    void ShotGunReloadEndParent();
    void ShotgunReloadEndFalseParent();
    void StopReloadFalse();
    void StartReloadEndParent();
    template <int N>
    void ReloadPartParent();
    template <int N>
    void QuickReloadPartParent();

private:
    Player* Target(const char* event);
};
