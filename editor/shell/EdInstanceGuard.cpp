/*
 * Keeps one editor per user: TryAcquire takes the lock and only then replaces any leftover socket
 * and listens on it. A start that cannot take the lock can call AskFirstToShow, which writes one
 * request line to that socket. The first instance reads each connection line by line and emits
 * ShowRequested for each exact request. Release, also run by the destructor, closes the server
 * before dropping the lock.
 */
#include "EdInstanceGuard.h"

#include <QDir>
#include <QLocalSocket>

namespace {
// The newline lets the reader take the request as one whole line, and the comparison includes it.
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
} // namespace

CEdInstanceGuard::CEdInstanceGuard(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), m_socketPath(EdInstanceSocketName(folder, name)), m_lock(folder, name)
{
    connect(&m_server, &QLocalServer::newConnection, this, &CEdInstanceGuard::OnNewConnection);
}

CEdInstanceGuard::~CEdInstanceGuard()
{
    Release();
}

bool CEdInstanceGuard::TryAcquire()
{
    if (!m_lock.TryLock())
        return false;
    // The socket of a first instance that died is ours to replace now that we hold the lock.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_socketPath);
    return true;
}

bool CEdInstanceGuard::AskFirstToShow(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // No server answered within the timeout: nothing is written.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kShowRequest);
    // This reports only that the bytes left, not that the first instance acted on them.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void CEdInstanceGuard::Release()
{
    m_server.close();
    m_lock.Unlock();
}

void CEdInstanceGuard::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Each socket deletes itself once the peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Whole lines only; anything but the one request is ignored.
            while (socket->canReadLine()) {
                // A line longer than the limit comes back in pieces, none equal to the request, so
                // it is ignored.
                if (socket->readLine(64) == kShowRequest)
                    emit ShowRequested();
            }
        });
    }
}
