#pragma once

#include <QByteArray>
#include <QString>

// Plain HTTP GET requests (Qt Network) with bounded time and size. The call returns when the
// transfer ended; meanwhile a local event loop keeps the windows painting and the timers running
// and leaves the user's input until it is over. Only an answer with status 200 whose whole body
// arrived counts as success. Redirects go only to other http or https addresses, three at most.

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

EdHttpResult EdHttpGetBytes(const QString& url, const EdHttpLimits& limits);

//! Saves the body to target through a temporary file beside it, which replaces target only when
//! the whole body arrived; on any failure neither target nor a partial file is left (an
//! existing target is kept).
bool EdHttpGetFile(const QString& url, const QString& target, const EdHttpLimits& limits);
