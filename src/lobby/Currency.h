#pragma once

// The wallet: the one shared record of the player's dollars, seen alike by the lobby and the
// missions during a run (engine.Record<Currency>()). The store's "Dollars" key holds the saved
// value; this is what the screens show and what purchases test.
class Currency {
public:
    int dollars = 0;

    // Stores dollars under "Dollars". False when the store could not commit it.
    bool SaveCurrency() const;
    // The dollars stored under "Dollars", or 0 when absent. Leaves dollars alone: each caller
    // assigns the result itself.
    int LoadCurreny() const;

    // The record's value at the start of a run: the stored dollars. A run can start straight
    // in a mission (--scene), which never loads the wallet; starting from 0 there would save
    // the payout over what the player had.
    static void StartRun(Currency& wallet);
};
