// A touch curve as text, as it comes from anywhere: any bytes at all.
#include "EdArchive.h"
#include "EdCurveCsv.h"
#include "EdTouchCurveData.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CEdTouchCurveData curve;
    try {
        EdReadCurveCsv(std::span(data, size), curve);
    } catch (const CEdFileException&) {
        // A refused file leaves the curve as it was.
        if (!curve.IsEqual(std::make_unique<CEdTouchCurveData>().get()))
            __builtin_trap();
        return 0;
    }
    // Only a curve the instrument can take, with a name the editor can hold, is accepted...
    if (!curve.HasValidPoints() || curve.GetName().size() > 40)
        __builtin_trap();
    // ...and it writes back to text that reads as the same curve.
    const QByteArray text = EdWriteCurveCsv(curve);
    CEdTouchCurveData again;
    EdReadCurveCsv(
        std::span(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size())),
        again);
    if (!again.IsEqual(&curve))
        __builtin_trap();
    return 0;
}
