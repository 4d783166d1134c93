#pragma once

#include "EdSysExMessage.h"

#include <vector>

// The instrument's current user memory lent to a measurement of raw touch (the key
// calibration): while it is lent, the instrument holds the straight curve in it; when it is
// given back, the memory's own curve and what the measurement changed go back. The frame lends
// it, as it holds the curves and knows which memory the instrument is on; a host without one
// (a window tested alone) lends nothing.
class IEdMemoryLoan
{
public:
    virtual ~IEdMemoryLoan() = default;

    // Sends the reset message when the memory's curve is not the straight line already. False,
    // and nothing lent, when a send failed or an earlier loan is still to be given back.
    virtual bool Lend() = 0;
    virtual bool IsLent() const = 0;
    // Ends the loan: the memory's curve, then `restore` (what brings back what the measurement
    // changed). Sent now while the instrument is ready, into the lent memory even when the
    // player has chosen another one on the instrument since (chosen for them and back). An
    // instrument that has gone, or starts its own dump, gets the memory back after its next
    // synchronisation, when that shows it still holds what the loan left there (straight curve,
    // all offsets 0); the editor keeps its own data of the memory meanwhile.
    virtual void GiveBack(const std::vector<CEdSysExMessage>& restore) = 0;
};
