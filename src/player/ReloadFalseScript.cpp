/*
 * Maps the event names sent by animation clips to handlers, each of which passes the call to the
 * player. Messages holds the name table, Awake finds the player if none was assigned, and Target
 * fetches it again for each event. Most handlers make one call on the player and keep no state;
 * StopBleeding also changes a player flag and starts a fade. A new event needs both a handler and
 * a table entry.
 */
#include "player/ReloadFalseScript.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "player/Player.h"

// One body serves all twelve reload events. Events count parts from 1 and the sounds from 0, so
// ReloadPart3Parent asks for ReloadSound(2). The debug name holds a literal N, so a missing player
// is logged alike for every part. The templates are defined in this source file and instantiated
// by the table in Messages, so a use from another file would need an explicit instantiation here.
template <int N>
void ReloadFalseScript::ReloadPartParent() {
    if (Player* p = Target("ReloadPartNParent")) p->ReloadSound(N - 1);
}
// The quick reload's counterpart, with ten parts in the table and the same shift by one:
// QuickReloadPart10Parent asks for QuickReloadSound(9).
template <int N>
void ReloadFalseScript::QuickReloadPartParent() {
    if (Player* p = Target("QuickReloadPartNParent")) p->QuickReloadSound(N - 1);
}

// The strings are what clips send, so each must match its clip letter for letter, including
// spellings such as SyringrAnimFalseParent and the differing capitals of ShotGun and Shotgun.
// Renaming a handler is free as long as its string stays.
const platform::MessageTable& ReloadFalseScript::Messages() {
    using R = ReloadFalseScript;
    // Built on the first call and shared by every relay, since the table holds member pointers and
    // no instance data.
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("Throw", &R::Throw)
                                                    .Add("GrenadeFalse", &R::GrenadeFalse)
                                                    .Add("GrenadeTrue", &R::GrenadeTrue)
                                                    .Add("StopBleeding", &R::StopBleeding)
                                                    .Add("PlayEquipSoundParent", &R::PlayEquipSoundParent)
                                                    .Add("PlayUnEquipSoundParent", &R::PlayUnEquipSoundParent)
                                                    .Add("CheckGrenadeCountParent", &R::CheckGrenadeCountParent)
                                                    .Add("ChangeHealParent", &R::ChangeHealParent)
                                                    .Add("SyringrAnimFalseParent", &R::SyringrAnimFalseParent)
                                                    .Add("ReloadFalseParent", &R::ReloadFalseParent)
                                                    .Add("ReloadDropParent", &R::ReloadDropParent)
                                                    .Add("ReloadSwitchParent", &R::ReloadSwitchParent)
                                                    .Add("ShotGunReloadEndParent", &R::ShotGunReloadEndParent)
                                                    .Add("ShotgunReloadEndFalseParent", &R::ShotgunReloadEndFalseParent)
                                                    .Add("StopReloadFalse", &R::StopReloadFalse)
                                                    .Add("StartReloadEndParent", &R::StartReloadEndParent)
                                                    .Add("ReloadPart1Parent", &R::ReloadPartParent<1>)
                                                    .Add("ReloadPart2Parent", &R::ReloadPartParent<2>)
                                                    .Add("ReloadPart3Parent", &R::ReloadPartParent<3>)
                                                    .Add("ReloadPart4Parent", &R::ReloadPartParent<4>)
                                                    .Add("ReloadPart5Parent", &R::ReloadPartParent<5>)
                                                    .Add("ReloadPart6Parent", &R::ReloadPartParent<6>)
                                                    .Add("ReloadPart7Parent", &R::ReloadPartParent<7>)
                                                    .Add("ReloadPart8Parent", &R::ReloadPartParent<8>)
                                                    .Add("ReloadPart9Parent", &R::ReloadPartParent<9>)
                                                    .Add("ReloadPart10Parent", &R::ReloadPartParent<10>)
                                                    .Add("ReloadPart11Parent", &R::ReloadPartParent<11>)
                                                    .Add("ReloadPart12Parent", &R::ReloadPartParent<12>)
                                                    .Add("QuickReloadPart1Parent", &R::QuickReloadPartParent<1>)
                                                    .Add("QuickReloadPart2Parent", &R::QuickReloadPartParent<2>)
                                                    .Add("QuickReloadPart3Parent", &R::QuickReloadPartParent<3>)
                                                    .Add("QuickReloadPart4Parent", &R::QuickReloadPartParent<4>)
                                                    .Add("QuickReloadPart5Parent", &R::QuickReloadPartParent<5>)
                                                    .Add("QuickReloadPart6Parent", &R::QuickReloadPartParent<6>)
                                                    .Add("QuickReloadPart7Parent", &R::QuickReloadPartParent<7>)
                                                    .Add("QuickReloadPart8Parent", &R::QuickReloadPartParent<8>)
                                                    .Add("QuickReloadPart9Parent", &R::QuickReloadPartParent<9>)
                                                    .Add("QuickReloadPart10Parent", &R::QuickReloadPartParent<10>);
    return table;
}

void ReloadFalseScript::Awake() {
    // A player assigned beforehand wins, and the tag search runs only when there is none.
    if (player) return;
    if (platform::GameObject* tagged = platform::GameObject::FindWithTag(Tags::Player))
        player = tagged->GetComponent<Player>();
}

// Looks the reference up on every event instead of keeping a raw pointer, so a player that has
// gone is seen as null. The event argument serves only the debug line; the handler chooses the
// call itself.
Player* ReloadFalseScript::Target(const char* event) {
    Player* p = player.get();
    if (!p) platform::Log::Debug("animation event ", event, " on '", gameObject().name, "': the relay has no player");
    return p;
}

// The pattern for the plain handlers: the name given to Target repeats the table's key, so the log
// shows the event as the clip sent it. Keep the two in step when renaming.
void ReloadFalseScript::Throw() {
    if (Player* p = Target("Throw")) p->ThrowGrenade();
}
void ReloadFalseScript::GrenadeFalse() {
    if (Player* p = Target("GrenadeFalse")) p->GrenadeSetFalse();
}
void ReloadFalseScript::GrenadeTrue() {
    if (Player* p = Target("GrenadeTrue")) p->GrenadeSetTrue();
}
void ReloadFalseScript::StopBleeding() {
    Player* p = Target("StopBleeding");
    if (!p) return;
    // The flag is cleared before the fade starts, which ends the player's VignetteIncrease loop at
    // its next test. In the other order both sequences could write the intensity, one raising it
    // while the other lowers it.
    p->bleeding = false;
    StartSequence(p->SetVignetteDefault());
}
void ReloadFalseScript::PlayEquipSoundParent() {
    if (Player* p = Target("PlayEquipSoundParent")) p->PlayEquipSound();
}
void ReloadFalseScript::PlayUnEquipSoundParent() {
    if (Player* p = Target("PlayUnEquipSoundParent")) p->PlayUnEquipSound();
}
void ReloadFalseScript::CheckGrenadeCountParent() {
    if (Player* p = Target("CheckGrenadeCountParent")) p->CheckGrenadeCount();
}
// Changes nothing on the relay; whatever healing follows is the player's own ChangeHeal.
void ReloadFalseScript::ChangeHealParent() {
    if (Player* p = Target("ChangeHealParent")) p->ChangeHeal();
}
void ReloadFalseScript::SyringrAnimFalseParent() {
    if (Player* p = Target("SyringrAnimFalseParent")) p->SyringrAnimFalse();
}
void ReloadFalseScript::ReloadFalseParent() {
    if (Player* p = Target("ReloadFalseParent")) p->ReloadFalse();
}
void ReloadFalseScript::ReloadDropParent() {
    if (Player* p = Target("ReloadDropParent")) p->ReloadDrop();
}
void ReloadFalseScript::ReloadSwitchParent() {
    if (Player* p = Target("ReloadSwitchParent")) p->ReloadSwitch();
}
// Paired with the handler below but not the same event: this one calls ShotGunReloadEnd, the other
// ShotgunReloadEndFalse, and only the names tell them apart in the table.
void ReloadFalseScript::ShotGunReloadEndParent() {
    if (Player* p = Target("ShotGunReloadEndParent")) p->ShotGunReloadEnd();
}
void ReloadFalseScript::ShotgunReloadEndFalseParent() {
    if (Player* p = Target("ShotgunReloadEndFalseParent")) p->ShotgunReloadEndFalse();
}
void ReloadFalseScript::StartReloadEndParent() {
    if (Player* p = Target("StartReloadEndParent")) p->StartReloadEnd();
}
// Despite the word False in its name, this asks the player to StopReload; ReloadFalse belongs to
// ReloadFalseParent.
void ReloadFalseScript::StopReloadFalse() {
    if (Player* p = Target("StopReloadFalse")) p->StopReload();
}
