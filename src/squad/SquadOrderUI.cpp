/*
 * Each frame works out whether an order choice is open, shows or hides the door orders to match,
 * frees or locks the cursor, and turns the squad keys into button clicks. A click runs the
 * button's own onClick, so key and mouse share one path.
 */
#include "squad/SquadOrderUI.h"

#include "foundation/GameAction.h"
#include "platform/core/GameObject.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "player/Player.h"

namespace {

// Index i here is also the index into slots, so both must keep the same order.
constexpr GameAction kActions[SquadOrderUI::kSlots] = {GameAction::SquadCommand, GameAction::SquadOrder1,
                                                      GameAction::SquadOrder2, GameAction::SquadOrder3,
                                                      GameAction::SquadOrder4};

bool Shown(const platform::Ref<platform::GameObject>& box) { return box && box->activeInHierarchy(); }

}  // namespace

void SquadOrderUI::Update() {
    const bool choosing = Shown(openBox) || Shown(breachBox);
    if (platform::GameObject* orders = doorOrders.get(); orders && orders->activeSelf() != choosing)
        orders->SetActive(choosing);
    FreeCursor(choosing);
    for (int i = 0; i < kSlots; ++i) {
        if (!platform::Input::GetActionDown(kActions[i])) continue;
        for (const platform::Ref<platform::Button>& button : slots[static_cast<size_t>(i)]) {
            platform::Button* b = button.get();
            if (!b || !b->IsInteractable()) continue;
            b->onClick.Invoke();
            break;
        }
    }
}

void SquadOrderUI::OnDisable() { FreeCursor(false); }

void SquadOrderUI::FreeCursor(bool free) {
    // Written on each call, even when freed_ already matches; the cursor below changes only on a
    // switch.
    if (Player* p = player.get()) p->lookHeld = free;
    if (free == freed_) return;
    freed_ = free;
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    platform::Cursor::lockState = free ? platform::CursorLockMode::None : platform::CursorLockMode::Locked;
    platform::Cursor::visible = free;
}
