/*
 * Reads this process's peak resident set size from getrusage.
 */
#include "PeakMemory.h"

#include <sys/resource.h>

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
