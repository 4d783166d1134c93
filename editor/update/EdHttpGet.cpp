#include "EdHttpGet.h"

#include "EdCheckedSave.h"
#include "EdCurlLibrary.h"

#include <algorithm>
#include <functional>

namespace {

struct Transfer
{
    const EdCurlApi* api = nullptr;
    CURL* curl = nullptr;
    qint64 maxBytes = 0;
    qint64 received = 0;
    bool refused = false;
    std::function<bool(const char*, qint64)> sink;
};

size_t OnData(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    long status = 0;
    transfer.api->easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    // An error page is never taken for the file.
    if (status != 200 || transfer.received + static_cast<qint64>(bytes) > transfer.maxBytes ||
        !transfer.sink(data, static_cast<qint64>(bytes))) {
        transfer.refused = true;
        return 0;
    }
    transfer.received += static_cast<qint64>(bytes);
    return bytes;
}

long Seconds(int ms)
{
    return std::max(1L, static_cast<long>((ms + 999) / 1000));
}

// Runs the request; true when status 200 arrived with its whole body.
bool Perform(const QString& url, const EdHttpLimits& limits, Transfer& transfer, long& status)
{
    const EdCurlApi* api = EdCurl();
    if (!api)
        return false;
    CURL* curl = api->easy_init();
    if (!curl)
        return false;
    transfer.api = api;
    transfer.curl = curl;
    transfer.maxBytes = limits.maxBytes;
    const QByteArray address = url.toUtf8();
    api->easy_setopt(curl, CURLOPT_URL, address.constData());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, Seconds(limits.stallTimeoutMs));
    if (limits.totalTimeoutMs > 0)
        api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    api->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Always a fresh answer, never a cached one.
    curl_slist* headers = api->slist_append(nullptr, "Cache-Control: no-cache");
    headers = api->slist_append(headers, "Pragma: no-cache");
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // The loopback address is never sent through a proxy.
    if (url.startsWith(QLatin1String("http://127.0.0.1")))
        api->easy_setopt(curl, CURLOPT_NOPROXY, "*");
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode result = api->easy_perform(curl);
    status = 0;
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    api->easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    api->slist_free_all(headers);
    api->easy_cleanup(curl);
    if (result != CURLE_OK || transfer.refused || status != 200)
        return false;
    return announced < 0 || announced == transfer.received;
}

} // namespace

EdHttpLimits EdInfoFileLimits()
{
    return {15000, 15000, 15000, 64 * 1024};
}

EdHttpLimits EdDownloadLimits()
{
    return {30000, 30000, 0, qint64(1) << 30};
}

EdHttpResult EdHttpGetBytes(const QString& url, const EdHttpLimits& limits)
{
    EdHttpResult result;
    Transfer transfer;
    transfer.sink = [&result](const char* data, qint64 size) {
        result.body.append(data, size);
        return true;
    };
    result.ok = Perform(url, limits, transfer, result.status);
    if (!result.ok)
        result.body.clear();
    return result;
}

bool EdHttpGetFile(const QString& url, const QString& target, const EdHttpLimits& limits)
{
    CEdCheckedSave file(target);
    if (!file.Open())
        return false;
    Transfer transfer;
    transfer.sink = [&file](const char* data, qint64 size) { return file.Write(data, size); };
    long status = 0;
    if (!Perform(url, limits, transfer, status)) {
        file.Cancel();
        return false;
    }
    return file.Commit();
}
