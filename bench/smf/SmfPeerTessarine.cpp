/*
 * Benchmark peer for the Tessarine loader: load silences its message boxes, then feeds the file
 * into one new event manager, whole or part by part, through the loader's open, load and close
 * calls; release deletes the manager.
 */
#include "CTessarineEventManager.h"
#include "SmfBenchPeer.h"
#include "Tessarine.h"

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(const wchar_t*, void*) {}

void openAndLoad(const std::vector<std::uint8_t>& bytes, CTessarineEventManager& manager)
{
    // Anything but 1 from the open call counts as a refusal and ends the run.
    if (tsrSmfLoaderOpenWithMem(bytes.data(), bytes.size()) != 1) {
        std::fprintf(stderr, "the loader refused the file\n");
        std::exit(1);
    }
    tsrSmfLoaderLoad(&manager);
    tsrSmfLoaderClose();
}

void* load(const SmfBenchFile& file)
{
    tsrSetMessageBoxFunction(&quiet, nullptr);
    auto* manager = new CTessarineEventManager;
    // Files above the loader's size limit go in as their parts, into the same manager.
    if (file.whole.size() <= TESSARINE_SMF_MAX_BYTES)
        openAndLoad(file.whole, *manager);
    else
        for (const auto& part : file.parts)
            openAndLoad(part, *manager);
    return manager;
}

void release(void* loaded)
{
    delete static_cast<CTessarineEventManager*>(loaded);
}

} // namespace

SmfBenchPeer smfBenchPeer()
{
    return {"Tessarine", &load, &release};
}
