#include "SmfBenchPeer.h"

#include <cstring> // the peer's header uses memcpy without including it

#include <allegro.h>

#include <istream>
#include <streambuf>

namespace {

// Reads the bytes where they are, so the peer pays for no copy of the file.
class MemoryBuffer : public std::streambuf
{
public:
    explicit MemoryBuffer(const std::vector<std::uint8_t>& bytes)
    {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }
};

void* load(const SmfBenchFile& file)
{
    MemoryBuffer buffer(file.whole);
    std::istream stream(&buffer);
    return new Alg_seq(stream, true);
}

void release(void* loaded)
{
    delete static_cast<Alg_seq*>(loaded);
}

} // namespace

SmfBenchPeer smfBenchPeer()
{
    return {"portSMF", &load, &release};
}
