/*
 * Moves the balance between memory and the preference store; of the three methods, only StartRun
 * changes the wallet it works on.
 */
#include "lobby/Currency.h"

#include "lobby/PrefKeys.h"
#include "platform/prefs/Prefs.h"

bool Currency::SaveCurrency() const { return platform::Prefs::SetInt(PrefKeys::Dollars, dollars); }

int Currency::LoadCurreny() const { return platform::Prefs::GetInt(PrefKeys::Dollars, 0); }

void Currency::StartRun(Currency& wallet) { wallet.dollars = wallet.LoadCurreny(); }
