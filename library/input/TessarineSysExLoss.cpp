/*
 * One process-wide loss record, built on first use; resetting zeroes both counters.
 */
#include "TessarineSysExLoss.h"

namespace tessarine {

SysExLoss& sysExLoss()
{
    static SysExLoss loss;
    return loss;
}

void resetSysExLoss()
{
    sysExLoss().lost = 0;
    sysExLoss().cut = 0;
}

} // namespace tessarine
