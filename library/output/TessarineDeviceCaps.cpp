/*
 * Fills one static capabilities record per direction from the port layer's info, and searches port
 * names for a wide-string fragment. queryName fills those same records, so a search also
 * overwrites whatever a caller last read from them.
 */
#include "TessarineDeviceCaps.h"

#include "core/TessarineText.h"
#include "ports/PortLayerChoice.h"

#include <cwchar>

namespace tessarine {

namespace {

tagTESSARINEMIDIOUTCAPS g_outputCaps{};
tagTESSARINEMIDIINCAPS g_inputCaps{};

template <class Caps>
void fill(Caps& caps, const std::optional<PortInfo>& info)
{
    // The record is cleared first, so a port without info leaves an empty name and zero ids.
    caps = Caps{};
    if (!info)
        return;
    caps.wMid = info->manufacturerId;
    caps.wPid = info->productId;
    caps.vDriverVersion = info->driverVersion;
    // Passing the buffer's size bounds the conversion to szPname's 32 characters.
    utf8ToWide(info->name, caps.szPname, std::size(caps.szPname));
}

const wchar_t* queryName(bool output, PortLayer& layer, std::uint32_t id)
{
    if (output) {
        fill(g_outputCaps, layer.outputInfo(id));
        return g_outputCaps.szPname;
    }
    fill(g_inputCaps, layer.inputInfo(id));
    return g_inputCaps.szPname;
}

} // namespace

tagTESSARINEMIDIOUTCAPS& queryOutputCaps(std::uint32_t deviceId)
{
    fill(g_outputCaps, currentPortLayer()->outputInfo(deviceId));
    return g_outputCaps;
}

tagTESSARINEMIDIINCAPS& queryInputCaps(std::uint32_t deviceId)
{
    fill(g_inputCaps, currentPortLayer()->inputInfo(deviceId));
    return g_inputCaps;
}

std::int32_t findDevs(bool output, const wchar_t* fragment, std::int32_t* first, std::int32_t* second)
{
    if (!fragment)
        return 0;
    auto layer = currentPortLayer();
    const std::uint32_t count = output ? layer->outputCount() : layer->inputCount();
    std::int32_t found = 0;
    // The walk stops after two matches; with names "A Synth", "B", "Synth 2", "Synth 3" and
    // fragment "Synth", ids 0 and 2 are reported and id 3 is never read.
    for (std::uint32_t id = 0; id < count && found < 2; ++id) {
        const wchar_t* name = queryName(output, *layer, id);
        // Empty names, as for ports without info, are skipped before matching; wcsstr matches
        // case-sensitively.
        if (name[0] == L'\0' || !std::wcsstr(name, fragment))
            continue;
        // The first match goes to first and the second to second; a null pointer only stops the
        // write, and the match still counts.
        std::int32_t* out = found == 0 ? first : second;
        if (out)
            *out = static_cast<std::int32_t>(id);
        ++found;
    }
    return found;
}

std::int32_t findDev(bool output, const wchar_t* fragment)
{
    std::int32_t first = -1;
    // Asks for one id only; the result is -1 both for no match and for a null fragment.
    return findDevs(output, fragment, &first, nullptr) > 0 ? first : -1;
}

} // namespace tessarine
