#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Plain HTTP GET requests (Qt Network) with bounded time and size, on the calling thread's event
// loop: the calls return at once and report through a callback when the transfer ended, so the
// windows keep painting and taking input meanwhile. Only an answer with status 200 whose whole
// body arrived counts as success. Redirects go only to other http or https addresses, three at
// most.

struct EdHttpLimits
{
    int connectTimeoutMs = 15000;
    //! Given up when no byte arrives for this long.
    int stallTimeoutMs = 15000;
    //! Given up after this long in all; 0 for no bound beyond the stall time-out.
    int totalTimeoutMs = 0;
    qint64 maxBytes = 64 * 1024;
};

//! Information files: small, answered within 15 seconds.
EdHttpLimits EdInfoFileLimits();
//! Update files: 30 seconds to connect and between any two pieces of data.
EdHttpLimits EdDownloadLimits();

struct EdHttpResult
{
    bool ok = false;
    long status = 0;
    QByteArray body;
};

//! One transfer. `finished` is emitted once, from the event loop (never from inside Start), also
//! for an address that is not a web address. Destroying the object gives the transfer up without
//! a report.
class CEdHttpGet : public QObject
{
    Q_OBJECT

public:
    //! Takes the body piece by piece, only from an answer with status 200; false gives it up.
    using Sink = std::function<bool(const QByteArray&)>;

    explicit CEdHttpGet(QObject* parent = nullptr);
    ~CEdHttpGet() override;

    void Start(const QString& url, const EdHttpLimits& limits, Sink sink);
    bool IsRunning() const { return m_running; }

signals:
    //! whole: the whole announced body arrived with status 200.
    void finished(bool whole, long status);

private slots:
    void OnMetaData();
    void OnReadyRead();
    void End();

private:
    void Refuse();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    Sink m_sink;
    qint64 m_maxBytes = 0;
    qint64 m_received = 0;
    bool m_running = false;
    bool m_refused = false;
    bool m_answered = false;
    bool m_givenUp = false;
};

//! The body into memory. `done` runs from the event loop unless `context` is destroyed first,
//! which gives the transfer up. The transfer is a child of context; the pointer lets a caller
//! give it up earlier by deleting it.
CEdHttpGet* EdHttpGetBytes(const QString& url, const EdHttpLimits& limits, QObject* context,
                           std::function<void(const EdHttpResult&)> done);

//! Saves the body to target through a temporary file beside it, which replaces target only when
//! the whole body arrived; on any failure, or when the transfer is given up, neither target nor
//! a partial file is left (an existing target is kept). Otherwise as EdHttpGetBytes.
CEdHttpGet* EdHttpGetFile(const QString& url, const QString& target, const EdHttpLimits& limits, QObject* context,
                          std::function<void(bool saved)> done);
