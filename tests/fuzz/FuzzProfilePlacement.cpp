// The window placement text as it may be found in the profile: any bytes at all, read as the
// profile reads them (UTF-8). A placement that parses must write back to the same rectangle.
#include "EdProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto placement = CEdProfile::ParsePlacement(text);
    if (!placement)
        return 0;
    if (CEdProfile::ParsePlacement(CEdProfile::FormatPlacement(*placement, false)) != placement)
        __builtin_trap();
    return 0;
}
