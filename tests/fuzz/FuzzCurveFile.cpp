// A .tcv file as it comes from disk: any bytes at all.
#include "EdArchive.h"
#include "EdCurveFiles.h"
#include "EdTouchCurveData.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CEdTouchCurveData curve;
    try {
        EdReadCurve(std::span(data, size), curve);
    } catch (const CEdFileException&) {
        // A refused file leaves the curve as it was.
        if (!curve.IsEqual(std::make_unique<CEdTouchCurveData>().get()))
            __builtin_trap();
        return 0;
    }
    // Only a curve the instrument can take is accepted...
    if (!curve.HasValidPoints())
        __builtin_trap();
    // ...and what was read must write back to the same record.
    const auto bytes = curve.Store();
    CEdTouchCurveData again;
    CEdArchive back(bytes);
    again.Serialize(back);
    if (!again.IsEqual(&curve) || again.GetReserved() != curve.GetReserved())
        __builtin_trap();
    return 0;
}
