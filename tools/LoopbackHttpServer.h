#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.0 file server on 127.0.0.1 that stands in for the update servers: it serves
// the files below a root folder by their paths and can be told to misbehave. It runs a Qt event
// loop on a thread of its own, so a caller that waits for an answer (with or without an event
// loop) is always served; it stops taking requests after a bounded number of them.
class CLoopbackHttpServer
{
public:
    enum class Mode {
        Normal,
        NotFound, // every request answered 404
        Cut,      // the full length announced, half of the body sent, then the connection closed
        Silent,   // the request read, never answered
    };

    explicit CLoopbackHttpServer(std::string root);
    ~CLoopbackHttpServer();
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    //! Listens on 127.0.0.1:port (0 for any free port); false when it cannot.
    bool Start(std::uint16_t port = 0);
    void Stop();

    std::uint16_t Port() const { return m_port; }
    //! "http://127.0.0.1:<port>".
    std::string Address() const;

    void SetMode(Mode mode) { m_mode = mode; }
    //! Waits this long before answering.
    void SetDelayMs(int delayMs) { m_delayMs = delayMs; }
    void SetMaxRequests(int count) { m_maxRequests = count; }

    int RequestCount() const { return m_requestCount; }
    //! The paths asked for, in order.
    std::vector<std::string> RequestedPaths() const;

private:
    class ServerThread;
    void Accept(QTcpServer& server);
    // A request has been read; the answer follows as the mode says, after the delay.
    void Answer(QTcpSocket* connection, const std::string& path, bool delayed);
    bool TakeRequest(const std::string& path);

    std::string m_root;
    std::atomic<std::uint16_t> m_port = 0;
    // Makes, runs and deletes the QTcpServer and its connections; everything it shares with
    // the caller's thread is atomic or under m_pathsMutex.
    std::unique_ptr<ServerThread> m_thread;
    std::atomic<Mode> m_mode = Mode::Normal;
    std::atomic<int> m_delayMs = 0;
    std::atomic<int> m_maxRequests = 1000;
    std::atomic<int> m_requestCount = 0;
    mutable std::mutex m_pathsMutex;
    std::vector<std::string> m_paths;
};
