#include "LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>
#include <optional>
#include <utility>

namespace {

constexpr int kRequestTimeoutMs = 5000;
constexpr qsizetype kMaxRequestBytes = 8192;

// The path of "GET <path> HTTP/1.x"; empty when the request is not such a line.
std::string RequestPath(const QByteArray& request)
{
    if (!request.startsWith("GET "))
        return {};
    // For example, "GET /a/b.zip HTTP/1.0" gives "/a/b.zip". A line with no second space gives
    // nothing.
    const qsizetype end = request.indexOf(' ', 4);
    if (end < 0)
        return {};
    return request.mid(4, end - 4).toStdString();
}

// Only plain paths below the root are served.
bool IsPlainPath(const std::string& path)
{
    // Any "..", even inside a name, is refused. The character check then refuses '%', '?', spaces
    // and backslashes.
    if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos)
        return false;
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

class CLoopbackHttpServer::ServerThread : public QThread
{
public:
    ServerThread(CLoopbackHttpServer& owner, std::uint16_t port) : m_owner(owner), m_port(port) {}
    // The port it listens on, or nothing; waits until it knows.
    std::optional<std::uint16_t> Listening() { return m_listening.get_future().get(); }
    // Waits until run() has returned; what it did is then seen by the caller (QThread::wait
    // orders it too, but in a way the thread checker cannot see).
    void AwaitEnd() { m_ended.get_future().wait(); }

protected:
    // The server lives in this scope on the thread, so it and its connections are created, used
    // and destroyed on this thread.
    void run() override
    {
        {
            QTcpServer server;
            // Using &server as the context runs the handler on this thread's loop.
            QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] { m_owner.Accept(server); });
            if (server.listen(QHostAddress::LocalHost, m_port)) {
                // The promise gets exactly one value in each branch, so Listening in Start returns
                // once listen has succeeded or failed. serverPort gives the port actually bound.
                m_listening.set_value(server.serverPort());
                exec();
            } else {
                m_listening.set_value(std::nullopt);
            }
        }
        // The server and its connections are gone; nothing of the thread's runs after this.
        m_ended.set_value();
    }

private:
    CLoopbackHttpServer& m_owner;
    std::uint16_t m_port;
    std::promise<std::optional<std::uint16_t>> m_listening;
    std::promise<void> m_ended;
};

CLoopbackHttpServer::CLoopbackHttpServer(std::string root) : m_root(std::move(root)) {}

CLoopbackHttpServer::~CLoopbackHttpServer()
{
    Stop();
}

bool CLoopbackHttpServer::Start(std::uint16_t port)
{
    // Any running thread is stopped first, so Start can be called again. The call blocks until
    // listen has given its result.
    Stop();
    m_thread = std::make_unique<ServerThread>(*this, port);
    m_thread->start();
    const auto listening = m_thread->Listening();
    if (!listening) {
        Stop();
        return false;
    }
    m_port = *listening;
    return true;
}

void CLoopbackHttpServer::Accept(QTcpServer& server)
{
    // Takes every pending connection, not just one per signal.
    while (QTcpSocket* connection = server.nextPendingConnection()) {
        QObject::connect(connection, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
        // A request that does not come whole in time is dropped.
        QTimer::singleShot(kRequestTimeoutMs, connection, [connection] {
            // The timer belongs to the connection, so it is dropped if the connection goes first.
            // It only aborts requests still unanswered.
            if (!connection->property("answered").toBool())
                connection->abort();
        });
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [this, connection] {
            // Bytes after the request has been answered are read and thrown away.
            if (connection->property("answered").toBool()) {
                connection->readAll();
                return;
            }
            // The partial request is kept in a property between readyRead calls. Past 8192 bytes
            // the connection is aborted.
            const QByteArray request = connection->property("request").toByteArray() + connection->readAll();
            if (request.size() > kMaxRequestBytes) {
                connection->abort();
                return;
            }
            connection->setProperty("request", request);
            // Nothing is answered until the blank line that ends the headers arrives.
            if (!request.contains("\r\n\r\n"))
                return;
            // Marked answered first, so the time-out no longer aborts it, even while a delayed
            // answer is pending.
            connection->setProperty("answered", true);
            const std::string path = RequestPath(request);
            // A refused request, once the request limit is used up, is aborted without any reply.
            if (TakeRequest(path))
                Answer(connection, path, false);
            else
                connection->abort();
        });
    }
}

void CLoopbackHttpServer::Stop()
{
    if (!m_thread)
        return;
    // The server and its connections are the thread's own and end with its loop.
    m_thread->quit();
    // AwaitEnd comes before wait so this thread sees everything run() did.
    m_thread->AwaitEnd();
    m_thread->wait();
    m_thread.reset();
}

std::string CLoopbackHttpServer::Address() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> CLoopbackHttpServer::RequestedPaths() const
{
    const std::lock_guard lock(m_pathsMutex);
    return m_paths;
}

bool CLoopbackHttpServer::TakeRequest(const std::string& path)
{
    // A refused request is neither counted nor recorded. The paths are guarded by the mutex
    // because RequestedPaths reads them from other threads.
    if (m_requestCount >= m_maxRequests)
        return false;
    {
        const std::lock_guard lock(m_pathsMutex);
        m_paths.push_back(path);
    }
    ++m_requestCount;
    return true;
}

void CLoopbackHttpServer::Answer(QTcpSocket* connection, const std::string& path, bool delayed)
{
    // The mode is read once, so each step of this call uses the same setting.
    const Mode mode = m_mode;
    // Silent: read, never answered; the client's time-out ends it.
    if (mode == Mode::Silent)
        return;
    // With a delay, the first call schedules itself again with delayed true. The timer belongs to
    // the connection, so it is dropped if the connection closes first.
    if (!delayed && m_delayMs > 0) {
        QTimer::singleShot(m_delayMs.load(), connection, [this, connection, path] { Answer(connection, path, true); });
        return;
    }

    QByteArray body;
    bool found = false;
    // NotFound mode, a path that is not plain and a file that cannot be read all give the 404.
    if (mode != Mode::NotFound && IsPlainPath(path)) {
        QFile file(QString::fromStdString(m_root + path));
        if (file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
            found = file.error() == QFileDevice::NoError;
        }
    }
    if (!found) {
        // Content-Length 9 is the length of "Not found".
        connection->write("HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                          "Connection: close\r\n\r\nNot found");
        connection->disconnectFromHost();
        return;
    }
    connection->write("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    // In Cut mode only the first half of the body is sent, while the header still promises the
    // full length. The client therefore sees a body that stops early.
    connection->write(mode == Mode::Cut ? body.left(body.size() / 2) : body);
    connection->disconnectFromHost();
}
