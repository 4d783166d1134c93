#include "CTessarineEventManager.h"
#include "CTessarineSmfLoader.h"
#include "TessarineLoaderUi.h"
#include "TessarineSmfLoaderGlobal.h"
#include "core/TessarineApiGuard.h"
#include "core/TessarineText.h"

#include <cerrno>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Non-blocking, so that opening a FIFO returns at once; fstat then tells what was opened.
    const int fd = ::open(wideToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<std::uint64_t>(info.st_size) <= TESSARINE_SMF_MAX_BYTES;
    if (ok) {
        // One byte more than the limit tells a file that grew meanwhile.
        const std::size_t wanted = static_cast<std::size_t>(info.st_size) + 1;
        bytes = SmfBytes(wanted);
        std::size_t filled = 0;
        while (ok && filled < wanted) {
            const ::ssize_t n = ::read(fd, bytes.data() + filled, wanted - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            filled += static_cast<std::size_t>(n);
            if (filled > TESSARINE_SMF_MAX_BYTES)
                ok = false;
        }
        bytes.resize(filled);
    }
    ::close(fd);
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
