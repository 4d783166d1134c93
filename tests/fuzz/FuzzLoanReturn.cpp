// The file of a calibration's pending return as it may be found at start: any bytes at all. An
// accepted file is exactly what the editor writes for the return it holds.
#include "EdLoanReturnFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto loanReturn = EdReadLoanReturn(std::span(data, size));
    if (!loanReturn)
        return 0;
    const auto bytes = EdWriteLoanReturn(*loanReturn);
    if (!bytes || static_cast<std::size_t>(bytes->size()) != size ||
        !std::equal(bytes->begin(), bytes->end(), reinterpret_cast<const char*>(data)))
        __builtin_trap();
    return 0;
}
