#include "EdHttpGet.h"

#include "EdCheckedSave.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

constexpr int kMaxRedirects = 3;

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// One GET on the calling thread's event loop. The wait runs a local loop that keeps painting and
// timers going but leaves the user's input for later, so nothing starts a second operation
// meanwhile. `sink` takes the body piece by piece, only from an answer with status 200; false
// from it gives the transfer up. True when the whole announced body arrived.
bool Perform(const QString& url, const EdHttpLimits& limits, const std::function<bool(const QByteArray&)>& sink,
             long& status)
{
    status = 0;
    const QUrl address(url);
    if (!IsWebAddress(address))
        return false;

    QNetworkAccessManager manager;
    // The loopback address is never sent through a proxy.
    if (address.host() == QLatin1String("127.0.0.1"))
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(address);
    // Redirects only between web addresses, never from https back to http, three at most.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Always a fresh answer, never a cached one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(limits.stallTimeoutMs);

    QNetworkReply* reply = manager.get(request);
    bool refused = false;
    bool answered = false;
    qint64 received = 0;
    const auto refuse = [&] {
        refused = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        answered = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        answered = true;
        // An error page is never taken for the file.
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray piece = reply->readAll();
        if (refused || code != 200 || received + piece.size() > limits.maxBytes || !sink(piece)) {
            refuse();
            return;
        }
        received += piece.size();
    });
    QTimer connectLimit;
    connectLimit.setSingleShot(true);
    QObject::connect(&connectLimit, &QTimer::timeout, reply, [&] {
        if (!answered)
            refuse();
    });
    connectLimit.start(limits.connectTimeoutMs);
    QTimer totalLimit;
    totalLimit.setSingleShot(true);
    QObject::connect(&totalLimit, &QTimer::timeout, reply, refuse);
    if (limits.totalTimeoutMs > 0)
        totalLimit.start(limits.totalTimeoutMs);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = reply->error() == QNetworkReply::NoError && !refused && status == 200 &&
                       (!announced.isValid() || announced.toLongLong() == received);
    delete reply;
    return whole;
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
    result.ok = Perform(
        url, limits,
        [&result](const QByteArray& piece) {
            result.body.append(piece);
            return true;
        },
        result.status);
    if (!result.ok)
        result.body.clear();
    return result;
}

bool EdHttpGetFile(const QString& url, const QString& target, const EdHttpLimits& limits)
{
    CEdCheckedSave file(target);
    if (!file.Open())
        return false;
    long status = 0;
    if (!Perform(
            url, limits, [&file](const QByteArray& piece) { return file.Write(piece); }, status)) {
        file.Cancel();
        return false;
    }
    return file.Commit();
}
