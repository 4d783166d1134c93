#include "EdHttpGet.h"

#include "EdCheckedSave.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

constexpr int kMaxRedirects = 3;

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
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

CEdHttpGet::CEdHttpGet(QObject* parent) : QObject(parent) {}

CEdHttpGet::~CEdHttpGet()
{
    // Given up: the reply's last signals report nothing. Its connections go with it here, on
    // this thread; a disconnect would leave them to whichever thread next touches its signals.
    if (m_reply) {
        m_givenUp = true;
        m_reply->abort();
        delete m_reply;
    }
}

void CEdHttpGet::Start(const QString& url, const EdHttpLimits& limits, Sink sink)
{
    m_sink = std::move(sink);
    m_maxBytes = limits.maxBytes;
    m_received = 0;
    m_refused = false;
    m_answered = false;
    m_running = true;
    const QUrl address(url);
    if (!IsWebAddress(address)) {
        QTimer::singleShot(0, this, [this] {
            m_running = false;
            emit finished(false, 0);
        });
        return;
    }

    m_manager = std::make_unique<QNetworkAccessManager>();
    // The loopback address is never sent through a proxy.
    if (address.host() == QLatin1String("127.0.0.1"))
        m_manager->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(address);
    // Redirects only between web addresses, never from https back to http, three at most.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Always a fresh answer, never a cached one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(limits.stallTimeoutMs);

    m_reply = m_manager->get(request);
    // By name, not by pointer: Qt's network thread may drop these connections, and the slot
    // objects a pointer connection makes in our code would be freed there under locks the
    // thread checker cannot see (Qt is not built for it).
    connect(m_reply, SIGNAL(metaDataChanged()), this, SLOT(OnMetaData()));
    connect(m_reply, SIGNAL(readyRead()), this, SLOT(OnReadyRead()));
    connect(m_reply, SIGNAL(finished()), this, SLOT(End()));

    auto* connectLimit = new QTimer(this);
    connectLimit->setSingleShot(true);
    connect(connectLimit, &QTimer::timeout, this, [this] {
        if (!m_answered)
            Refuse();
    });
    connectLimit->start(limits.connectTimeoutMs);
    if (limits.totalTimeoutMs > 0)
        QTimer::singleShot(limits.totalTimeoutMs, this, &CEdHttpGet::Refuse);
}

void CEdHttpGet::OnMetaData()
{
    if (!m_reply)
        return;
    m_answered = true;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes)
        Refuse();
}

void CEdHttpGet::OnReadyRead()
{
    if (!m_reply)
        return;
    m_answered = true;
    // An error page is never taken for the file.
    const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray piece = m_reply->readAll();
    if (m_refused || code != 200 || m_received + piece.size() > m_maxBytes || !m_sink(piece)) {
        Refuse();
        return;
    }
    m_received += piece.size();
}

void CEdHttpGet::Refuse()
{
    if (!m_reply || m_refused)
        return;
    m_refused = true;
    m_reply->abort();
}

void CEdHttpGet::End()
{
    if (!m_reply || m_givenUp)
        return;
    const long status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = m_reply->error() == QNetworkReply::NoError && !m_refused && status == 200 &&
                       (!announced.isValid() || announced.toLongLong() == m_received);
    // Deleted from the event loop, connections and all: this runs inside the reply's own signal.
    m_reply->deleteLater();
    m_reply = nullptr;
    m_running = false;
    emit finished(whole, status);
}

CEdHttpGet* EdHttpGetBytes(const QString& url, const EdHttpLimits& limits, QObject* context,
                           std::function<void(const EdHttpResult&)> done)
{
    auto* get = new CEdHttpGet(context);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(get, &CEdHttpGet::finished, get, [get, body, done = std::move(done)](bool whole, long status) {
        EdHttpResult result;
        result.ok = whole;
        result.status = status;
        if (whole)
            result.body = std::move(*body);
        get->deleteLater();
        done(result);
    });
    get->Start(url, limits, [body](const QByteArray& piece) {
        body->append(piece);
        return true;
    });
    return get;
}

CEdHttpGet* EdHttpGetFile(const QString& url, const QString& target, const EdHttpLimits& limits, QObject* context,
                          std::function<void(bool saved)> done)
{
    auto* get = new CEdHttpGet(context);
    // Held by the sink and the report: a transfer given up drops the temporary file with them.
    auto file = std::make_shared<CEdCheckedSave>(target);
    const bool opened = file->Open();
    QObject::connect(get, &CEdHttpGet::finished, get, [get, file, opened, done = std::move(done)](bool whole, long) {
        bool saved = false;
        if (opened && whole)
            saved = file->Commit();
        else
            file->Cancel();
        get->deleteLater();
        done(saved);
    });
    // A file that cannot be written is not fetched at all.
    get->Start(opened ? url : QString(), limits, [file](const QByteArray& piece) { return file->Write(piece); });
    return get;
}
