// Reloading: the two buttons, the three kinds of reload they start, the bookkeeping the reload
// animations book through their events, the sound parts and the ammunition display.
#include <charconv>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace {

// Lets callers pass an animator that may be null; nothing happens then.
void SetBool(platform::Animator* animator, std::string_view name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// The gun's model first, then the arms, as the reload starts raise them.
void GunThenArms(Gun& gun, std::string_view name, bool value) {
    SetBool(gun.gunAnim.get(), name, value);
    SetBool(gun.armsAnim.get(), name, value);
}

// The same two calls as GunThenArms in the opposite order, used by the shell reload.
void ArmsThenGun(Gun& gun, std::string_view name, bool value) {
    SetBool(gun.armsAnim.get(), name, value);
    SetBool(gun.gunAnim.get(), name, value);
}

// A count in a label; a few characters stay within the string's own storage, so this never
// allocates.
void ShowCount(platform::Text* label, int value) {
    if (!label) return;
    // Sixteen characters hold any 32-bit int; the longest, -2147483648, takes eleven. No
    // terminator is written, so the view below carries the length.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc()) return;
    const std::string_view figure(digits, static_cast<size_t>(end - digits));
    // The label is written only when the figure differs from what it already shows.
    if (label->text != figure) label->text.assign(figure);
}

void SetShown(platform::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Switches the whole object the component sits on, not just the component.
void SetShown(platform::Component* component, bool shown) {
    if (component) SetShown(&component->gameObject(), shown);
}

// Share of a magazine that is full, for the bars: 15 rounds of 30 give 0.5. A size of zero or less
// gives 0 instead of a division by zero.
float Fill(int rounds, int magazineSize) {
    return magazineSize > 0 ? static_cast<float>(rounds) / static_cast<float>(magazineSize) : 0.0f;
}

// False for a gun without magazines too, so callers can index mags right after this test.
bool ValidIndex(const Gun& gun) { return gun.index >= 0 && gun.index < static_cast<int>(gun.mags.size()); }

}  // namespace

// --- the buttons

void Player::MagSwitch() {
    // An item being put away or drawn takes no reload: it would never get its closing event.
    if (reloading || holster || !currentGun || currentGun->weaponType == WeaponType::grenade) return;
    if (currentGun->realisticReload)
        RealisticReloadSwitch();
    else
        ShotGunReload();
}

// Differs from MagSwitch only for guns with magazines, where the current one is dropped instead of
// kept. Shell guns reload the same way from either button.
void Player::MagDrop() {
    if (reloading || holster || !currentGun || currentGun->weaponType == WeaponType::grenade) return;
    if (currentGun->realisticReload)
        RealisticReloadDrop();
    else
        ShotGunReload();
}

// --- the starts

namespace {

// Steps every start shares: the reload state, the sights down and, unless told otherwise, the
// view back to centre from a peek.
void BeginReload(Player& p, bool centrePeek) {
    // While this is set, both reload buttons and ChangeWeapon return early. It stays set until the
    // closing animation event or an interrupting shot clears it.
    p.reloading = true;
    p.movementStatus = PlayerMoveStatus::Reloading;
    if (p.aiming) {
        p.StartSequence(p.AimMotion());
        p.aiming = !p.aiming;
    }
    if (!centrePeek) return;
    // The side is passed on because PeekNormal clears both peek flags and still has to know which
    // pose it starts from.
    if (p.peekingLeft)
        p.peekSequence = p.StartSequence(p.PeekNormal(true));
    else if (p.peekingRight)
        p.peekSequence = p.StartSequence(p.PeekNormal(false));
}

}  // namespace

// Starts the change to the next magazine. It raises animator flags and leaves mags and index
// alone; ReloadSwitch and ReloadDrop change those. With a size of 30, a magazine holding 12 raises
// "emptyReload", one holding 0 raises "reload", and a full one starts nothing.
void Player::RealisticReloadSwitch() {
    if (!currentGun) return;
    Gun& gun = *currentGun;
    // At least two magazines are needed: with one there is nothing to change to, and the last one
    // is never dropped.
    if (gun.mags.size() < 2 || !ValidIndex(gun)) return;
    const int rounds = gun.mags[static_cast<size_t>(gun.index)];
    if (rounds >= gun.magazineSize) return;
    if (rounds > 0) {
        BeginReload(*this, true);
        GunThenArms(gun, "emptyReload", true);
    } else {
        // The empty magazine goes out the drop way, and a peek stays on.
        BeginReload(*this, false);
        GunThenArms(gun, "reload", true);
    }
}

// Raises "reload" however many rounds are left, so a partly used magazine is given up along with
// its rounds.
void Player::RealisticReloadDrop() {
    if (!currentGun) return;
    Gun& gun = *currentGun;
    if (gun.mags.size() < 2 || !ValidIndex(gun)) return;
    if (gun.mags[static_cast<size_t>(gun.index)] >= gun.magazineSize) return;
    BeginReload(*this, true);
    GunThenArms(gun, "reload", true);
}

void Player::ShotGunReload() {
    if (!currentGun) return;
    Gun& gun = *currentGun;
    if (gun.shotGunTotalAmmo <= 0 || !canReload || gun.shotGunHoldAmmo >= gun.magazineSize) return;
    BeginReload(*this, true);
    // The number of shells this reload may insert: a gun for 8 holding 5 gets 3. The reserve may
    // run out earlier, which ShotGunReloadEnd handles.
    bulletsToLoad = gun.magazineSize - gun.shotGunHoldAmmo;
    ArmsThenGun(gun, "reload", true);
}

// --- the events of the magazine reloads

void Player::ReloadSwitch() {
    // Moves on to the next magazine and wraps round: with three magazines, index 2 becomes 3 and
    // then 0. The old magazine keeps its rounds and comes up again later.
    if (!currentGun || currentGun->mags.empty()) return;
    Gun& gun = *currentGun;
    gun.index += 1;
    if (gun.index >= static_cast<int>(gun.mags.size()) || gun.index < 0) gun.index = 0;
}

// Removes the current magazine for good. From {30, 0, 20} at index 1 it leaves {30, 20}, and index
// 1 now means the magazine with 20.
void Player::ReloadDrop() {
    if (!currentGun || !ValidIndex(*currentGun)) return;
    Gun& gun = *currentGun;
    gun.mags.erase(gun.mags.begin() + gun.index);
    const int n = static_cast<int>(gun.mags.size());
    // The list is one shorter, so the bar at position n, the last one used so far, is hidden. The
    // others are refilled because the magazines behind the gap moved down.
    if (n < static_cast<int>(mags.size())) SetShown(mags[static_cast<size_t>(n)].get(), false);
    if (n < static_cast<int>(magBackgrounds.size())) SetShown(magBackgrounds[static_cast<size_t>(n)].get(), false);
    for (int i = 0; i < n && i < static_cast<int>(mags.size()); ++i)
        if (platform::Image* bar = mags[static_cast<size_t>(i)].get())
            bar->SetFillAmount(Fill(gun.mags[static_cast<size_t>(i)], gun.magazineSize));
    // Dropping the last in the list leaves the index past the end: index 2 of three becomes 1 of
    // two.
    if (gun.index >= n && gun.index > 0) gun.index -= 1;
}

// Closes a magazine reload. Both flags are cleared since either may have started it, and a sprint
// that began meanwhile gets its pose now, as StatusTransitions held it back.
void Player::ReloadFalse() {
    if (currentGun) {
        GunThenArms(*currentGun, "reload", false);
        GunThenArms(*currentGun, "emptyReload", false);
    }
    reloading = false;
    if (movementStatus == PlayerMoveStatus::Running) StartSequence(Run());
}

// --- the events of the shell reload

void Player::ShotGunReloadEnd() {
    // Handles one shell each time it is called. With 5 held, 3 to load and 10 in reserve, the
    // calls give 6 and 9, 7 and 8, then 8 and 7, and the third one closes the reload.
    if (!currentGun) return;
    Gun& gun = *currentGun;
    const auto closeAfterThisShell = [&gun] {
        ArmsThenGun(gun, "reload", false);
        ArmsThenGun(gun, "reloadEnd", true);
    };
    // With one shell in reserve the closing flags go up first and that shell is still loaded
    // below. If it also fills the gun, the flags are simply set to the same values again.
    if (gun.shotGunTotalAmmo <= 1) closeAfterThisShell();
    if (gun.shotGunTotalAmmo <= 0) {
        closeAfterThisShell();
        return;
    }
    bulletsToLoad -= 1;
    gun.shotGunHoldAmmo += 1;
    ShowCount(ammoText1.get(), gun.shotGunHoldAmmo);
    gun.shotGunTotalAmmo -= 1;
    ShowCount(ammoText2.get(), gun.shotGunTotalAmmo);
    if (bulletsToLoad > 0) return;
    closeAfterThisShell();
}

// The actual end of a shell reload: "reloadEnd" plays out first, and reloading stays set until
// this call.
void Player::ShotgunReloadEndFalse() {
    reloading = false;
    if (currentGun) ArmsThenGun(*currentGun, "reloadEnd", false);
    if (movementStatus == PlayerMoveStatus::Running) StartSequence(Run());
}

// Lets a shot break off a shell reload, provided a shell is already loaded. Shells inserted so far
// stay in the gun, and the leftover bulletsToLoad doesn't matter because ShotGunReload computes it
// afresh.
void Player::InterruptShellReload() {
    Gun* gun = currentGun.get();
    if (!gun || !reloading || gun->weaponType != WeaponType::gun || gun->realisticReload) return;
    if (gun->shotGunHoldAmmo <= 0 || !canShoot || holster) return;
    reloading = false;
    // Both reload flags go down before "stopReload" goes up, so neither the loading loop nor its
    // normal ending is still requested. StopReload lowers the new flag later.
    ArmsThenGun(*gun, "reload", false);
    ArmsThenGun(*gun, "reloadEnd", false);
    ArmsThenGun(*gun, "stopReload", true);
    ShellShot(*gun, false);
}

void Player::StopReload() {
    if (currentGun) ArmsThenGun(*currentGun, "stopReload", false);
}

// --- sound parts

namespace {

template <class T>
bool Within(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

void PlayPart(platform::AudioSource* source, const std::vector<platform::AudioClipPtr>& clips,
              const std::vector<float>& volumes, const std::vector<float>& multipliers,
              const std::vector<float>& pitches, int index, const char* which) {
    // Clips, volumes, multipliers and pitches are parallel arrays, so the index has to fit all
    // four. A shorter one means silence and a log entry, not a read past its end.
    if (!Within(clips, index) || !Within(volumes, index) || !Within(multipliers, index) || !Within(pitches, index)) {
        platform::Log::Debug(which, " sound part ", index, " is past the gun's arrays; nothing plays");
        return;
    }
    if (!source) return;
    // The two values multiply: a volume of 0.8 with a multiplier of 0.5 plays at 0.4. Volume and
    // pitch are set on the source itself and aren't put back afterwards.
    source->volume = volumes[static_cast<size_t>(index)] * multipliers[static_cast<size_t>(index)];
    source->pitch = pitches[static_cast<size_t>(index)];
    if (clips[static_cast<size_t>(index)]) source->PlayOneShot(clips[static_cast<size_t>(index)]);
}

}  // namespace

void Player::ReloadSound(int index) {
    if (!currentGun) return;
    const Gun& g = *currentGun;
    PlayPart(gunAudioSource.get(), g.emptyReloadClips, g.emptyReloadVolumes, g.emptyVolumeMultipliers, g.emptyPitchs,
             index, "reload");
}

void Player::QuickReloadSound(int index) {
    if (!currentGun) return;
    const Gun& g = *currentGun;
    PlayPart(gunAudioSource.get(), g.reloadClips, g.reloadVolumes, g.volumeMultipliers, g.pitchs, index,
             "quick reload");
}

// --- the ammunition display

void Player::MagsSetActiveFalse() {
    // Goes through every slot of the display, whatever the gun holds; there may be fewer
    // backgrounds than bars.
    for (size_t i = 0; i < mags.size(); ++i) {
        SetShown(mags[i].get(), false);
        if (i < magBackgrounds.size()) SetShown(magBackgrounds[i].get(), false);
    }
}

void Player::ShowShellsLoaded() {
    if (currentGun) ShowCount(ammoText1.get(), currentGun->shotGunHoldAmmo);
}

void Player::ShowShells() {
    if (!currentGun) return;
    ShowShellsLoaded();
    ShowCount(ammoText2.get(), currentGun->shotGunTotalAmmo);
    SetShown(ammoText1.get(), true);
    SetShown(ammoText2.get(), true);
    SetShown(slash.get(), true);
}

// Rebuilds the display for the gun now in hand. All slots are hidden first, since the previous gun
// may have had more magazines than this one.
void Player::UIMagSwitch() {
    MagsSetActiveFalse();
    if (!currentGun) return;
    const Gun& gun = *currentGun;
    if (!gun.realisticReload) {
        ShowShells();
        return;
    }
    // The shell counters and the magazine bars exclude each other, so the text left by a shell gun
    // is removed here.
    SetShown(ammoText1.get(), false);
    SetShown(ammoText2.get(), false);
    SetShown(slash.get(), false);
    for (size_t i = 0; i < gun.mags.size(); ++i) {
        // A gun may carry more magazines than there are bars. The first one without a bar is
        // logged and the loop ends, as no later one would fit either.
        if (i >= mags.size()) {
            platform::Log::Debug("the ammunition display has no slot for magazine ", static_cast<int>(i));
            break;
        }
        SetShown(mags[i].get(), true);
        if (i < magBackgrounds.size()) SetShown(magBackgrounds[i].get(), true);
        if (platform::Image* bar = mags[i].get()) bar->SetFillAmount(Fill(gun.mags[i], gun.magazineSize));
    }
}

// The first display of the mission. It goes by shotgunMode and noOfmags, where UIMagSwitch uses
// realisticReload and the mags list, and it hides nothing.
void Player::StartUpDisplay() {
    if (!currentGun) return;
    const Gun& gun = *currentGun;
    if (gun.shotgunMode) {
        ShowShells();
        return;
    }
    // The bars keep the fill the scene gave them.
    for (int i = 0; i < gun.noOfmags && i < static_cast<int>(mags.size()); ++i) {
        SetShown(mags[static_cast<size_t>(i)].get(), true);
        if (i < static_cast<int>(magBackgrounds.size())) SetShown(magBackgrounds[static_cast<size_t>(i)].get(), true);
    }
}
