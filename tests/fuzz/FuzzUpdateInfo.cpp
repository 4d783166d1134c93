// An information file as the download server (or anyone between) may answer it: any bytes. What
// it names goes into a URL and a file name, so whatever is taken must be digits and dots, and
// must make a plain file name.
#include "EdUpdateInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString version = EdParseUpdateInfo(bytes);
    if (version.isEmpty())
        return 0;
    for (const QChar c : version) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            std::abort();
    }
    for (int kind : {kEdFirmwareUpdate, kEdSoftwareUpdate, kEdDriverUpdate}) {
        const QString url = EdUpdateFileUrl(kind, version, QStringLiteral("http://127.0.0.1:1"),
                                            QStringLiteral("http://127.0.0.1:2"), true);
        if (!url.isEmpty() && EdUrlFileName(url).isEmpty())
            std::abort();
    }
    return 0;
}
