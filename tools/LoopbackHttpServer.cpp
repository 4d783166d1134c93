#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

constexpr int kRequestTimeoutMs = 5000;
constexpr std::size_t kMaxRequestBytes = 8192;
constexpr int kMaxSilentMs = 120000;

bool SendAll(int socket, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The path of "GET <path> HTTP/1.x"; empty when the request is not such a line.
std::string RequestPath(const std::string& request)
{
    if (request.rfind("GET ", 0) != 0)
        return {};
    const std::size_t end = request.find(' ', 4);
    if (end == std::string::npos)
        return {};
    return request.substr(4, end - 4);
}

// Only plain paths below the root are served.
bool IsPlainPath(const std::string& path)
{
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

CLoopbackHttpServer::CLoopbackHttpServer(std::string root) : m_root(std::move(root)) {}

CLoopbackHttpServer::~CLoopbackHttpServer()
{
    Stop();
}

bool CLoopbackHttpServer::Start(std::uint16_t port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return false;
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CLoopbackHttpServer::Stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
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

bool CLoopbackHttpServer::Pause(int ms) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_running && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_running;
}

void CLoopbackHttpServer::Run()
{
    while (m_running && m_requestCount < m_maxRequests) {
        pollfd listener{m_listener, POLLIN, 0};
        if (::poll(&listener, 1, 50) <= 0)
            continue;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Serve(connection);
        ::close(connection);
    }
}

void CLoopbackHttpServer::Serve(int connection)
{
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!m_running || request.size() > kMaxRequestBytes || std::chrono::steady_clock::now() > deadline)
            return;
        pollfd in{connection, POLLIN, 0};
        if (::poll(&in, 1, 50) <= 0)
            continue;
        char buffer[1024];
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string path = RequestPath(request);
    {
        const std::lock_guard lock(m_pathsMutex);
        m_paths.push_back(path);
    }
    ++m_requestCount;

    const Mode mode = m_mode;
    if (mode == Mode::Silent) {
        Pause(kMaxSilentMs);
        return;
    }
    if (m_delayMs > 0 && !Pause(m_delayMs))
        return;

    std::string body;
    bool found = false;
    if (mode != Mode::NotFound && IsPlainPath(path)) {
        std::FILE* file = std::fopen((m_root + path).c_str(), "rb");
        if (file) {
            char buffer[4096];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                body.append(buffer, got);
            found = std::ferror(file) == 0;
            std::fclose(file);
        }
    }
    if (!found) {
        const std::string answer = "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                                   "Connection: close\r\n\r\nNot found";
        SendAll(connection, answer.data(), answer.size());
        return;
    }
    const std::string head =
        "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n";
    if (!SendAll(connection, head.data(), head.size()))
        return;
    const std::size_t bodyBytes = mode == Mode::Cut ? body.size() / 2 : body.size();
    SendAll(connection, body.data(), bodyBytes);
}
