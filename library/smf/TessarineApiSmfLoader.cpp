#include "CTessarineEventManager.h"
#include "CTessarineSmfLoader.h"
#include "TessarineLoaderUi.h"
#include "TessarineSmfLoaderGlobal.h"
#include "core/TessarineApiGuard.h"
#include "core/TessarineText.h"

#include "platform/TessarinePlatform.h"

#include <memory>
#include <utility>

using namespace tessarine;

namespace tessarine {

std::unique_ptr<CTessarineSmfLoader>& smfLoader()
{
    static std::unique_ptr<CTessarineSmfLoader> loader;
    return loader;
}

} // namespace tessarine

namespace {

const wchar_t* const kOpenFailed = L"ファイルオープンに失敗";
const wchar_t* const kFilter = L"Midi Files (*.mid)|*.mid|All Files (*.*)|*.*||";

// Only a regular file up to the size limit: a FIFO or a device named as a file would block or
// never end, and a huge file would take many times its size once loaded.
bool readFile(const std::wstring& path, SmfBytes& bytes)
{
    const std::unique_ptr<platform::RegularFile> file = platform::openRegularFile(path);
    if (!file || file->Size() > TESSARINE_SMF_MAX_BYTES)
        return false;
    // One byte more than the size tells a file that grew meanwhile.
    const std::size_t wanted = static_cast<std::size_t>(file->Size()) + 1;
    bytes = SmfBytes(wanted);
    std::size_t filled = 0;
    bool ok = true;
    while (filled < wanted) {
        const std::ptrdiff_t n = file->Read(reinterpret_cast<std::byte*>(bytes.data()) + filled, wanted - filled);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        filled += static_cast<std::size_t>(n);
        if (filled > TESSARINE_SMF_MAX_BYTES) {
            ok = false;
            break;
        }
    }
    bytes.resize(filled);
    return ok;
}

// The loader keeps the bytes until it is closed: a copy of the caller's, or the bytes read.
template <class Bytes>
std::int32_t open(std::unique_ptr<CTessarineSmfLoader> loader, Bytes&& bytes)
{
    if (!loader->Read(std::forward<Bytes>(bytes)))
        return 0;
    smfLoader() = std::move(loader);
    return 1;
}

} // namespace

extern "C" {

std::int32_t tsrSmfLoaderOpen(const wchar_t* pPath)
{
    return guarded(0, [&]() -> std::int32_t {
        if (smfLoader())
            return 0;
        auto loader = std::make_unique<CTessarineSmfLoader>();
        std::wstring path;
        if (pPath)
            path = pPath;
        else if (!chooseFile(kFilter, path))
            return 0;
        loader->SetPath(path);
        SmfBytes bytes;
        if (!readFile(path, bytes)) {
            showMessage(kOpenFailed);
            return 0;
        }
        return open(std::move(loader), std::move(bytes));
    });
}

std::int32_t tsrSmfLoaderOpenWithMem(const void* pData, std::size_t size)
{
    return guarded(0, [&]() -> std::int32_t {
        if (smfLoader())
            return 0;
        if (pData && size > TESSARINE_SMF_MAX_BYTES) {
            showMessage(kOpenFailed);
            return 0;
        }
        const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(pData), pData ? size : 0);
        return open(std::make_unique<CTessarineSmfLoader>(), bytes);
    });
}

void tsrSmfLoaderLoad(CTessarineEventManager* pManager)
{
    guarded(0, [&] {
        if (smfLoader() && pManager)
            smfLoader()->Load(*pManager);
        return 0;
    });
}

void tsrSmfLoaderClose()
{
    smfLoader().reset();
}

std::int32_t tsrSmfLoaderIsComplete()
{
    return smfLoader() && smfLoader()->IsComplete() ? 1 : 0;
}

std::int32_t tsrSmfLoaderGetTrackNum()
{
    return smfLoader() ? smfLoader()->GetTrackNum() : 0;
}

} // extern "C"
