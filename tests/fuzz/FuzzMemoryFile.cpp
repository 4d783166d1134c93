// A backup file as it comes from disk: any bytes at all.
#include "EdMemoryFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CEdMemoryFile file = EdReadMemoryFile(std::span(data, size));
    if (!file.IsValid()) {
        // Refused whole: nothing of it may be left to send.
        if (!file.sections.empty())
            __builtin_trap();
        return 0;
    }
    // An accepted file is exactly what the editor writes for the memories it holds: writing
    // them again gives the same bytes.
    std::vector<CEdMemorySection> again;
    for (const auto& section : file.sections)
        again.push_back(EdMakeMemorySection(section.memory, *section.content));
    const auto bytes = EdWriteMemoryFile(again);
    if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data))
        __builtin_trap();
    return 0;
}
