/*
 * Benchmark peer for libsmf: load parses the whole in-memory file into an smf_t, and release
 * deletes it.
 */
#include "SmfBenchPeer.h"

#include <smf.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* load(const SmfBenchFile& file)
{
    smf_t* smf = smf_load_from_memory(file.whole.data(), static_cast<int>(file.whole.size()));
    // A refused file ends the run instead of returning null.
    if (!smf) {
        std::fprintf(stderr, "libsmf refused the file\n");
        std::exit(1);
    }
    return smf;
}

void release(void* loaded)
{
    smf_delete(static_cast<smf_t*>(loaded));
}

} // namespace

SmfBenchPeer smfBenchPeer()
{
    return {"libsmf", &load, &release};
}
