#include "JackPortWatch.h"

#if defined(TESSARINE_HAVE_JACK)

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace tessarine {

namespace {

class WatchClient;

class WatchedPort final : public JackPortWatch::Token
{
public:
    WatchedPort(std::shared_ptr<WatchClient> client, const jack_port_t* port);
    ~WatchedPort() override;
    bool gone() const override { return m_gone.load(std::memory_order_acquire); }
    const jack_port_t* port() const { return m_port; }
    void markGone() { m_gone.store(true, std::memory_order_release); }

private:
    std::shared_ptr<WatchClient> m_client; // keeps the notices coming while watched
    const jack_port_t* m_port;
    std::atomic<bool> m_gone{false};
};

// One client of the process listens for port unregistrations on JACK's notification thread;
// it exists while any port is watched, and is closed by the thread that drops the last watch,
// never by the notification thread itself.
class WatchClient : public std::enable_shared_from_this<WatchClient>
{
public:
    static std::shared_ptr<WatchClient> shared()
    {
        static std::mutex mutex;
        static std::weak_ptr<WatchClient> current;
        std::lock_guard lock(mutex);
        if (auto client = current.lock())
            return client;
        jack_status_t status{};
        jack_client_t* handle = jack_client_open("Tessarine watch", JackNoStartServer, &status);
        if (!handle)
            return nullptr;
        auto client = std::shared_ptr<WatchClient>(new WatchClient(handle));
        {
            // Published under the lock the notices take: JACK's own hand-over to its thread is
            // not one the thread checker sees.
            std::lock_guard published(client->m_mutex);
        }
        if (jack_set_port_registration_callback(handle, &WatchClient::onRegistration, client.get()) != 0 ||
            jack_activate(handle) != 0)
            return nullptr;
        current = client;
        return client;
    }

    ~WatchClient()
    {
        jack_client_close(m_handle);
        // The last notice has run; taking its lock shows that to the thread checker too.
        std::lock_guard done(m_mutex);
    }

    std::shared_ptr<WatchedPort> watch(const std::string& name)
    {
        const jack_port_t* port = jack_port_by_name(m_handle, name.c_str());
        if (!port)
            return nullptr;
        return std::make_shared<WatchedPort>(shared_from_this(), port);
    }

    void add(WatchedPort* watched)
    {
        std::lock_guard lock(m_mutex);
        m_watched.push_back(watched);
    }

    void remove(WatchedPort* watched)
    {
        std::lock_guard lock(m_mutex);
        m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), watched), m_watched.end());
    }

private:
    explicit WatchClient(jack_client_t* handle) : m_handle(handle) {}

    static void onRegistration(jack_port_id_t id, int registered, void* self)
    {
        if (registered)
            return;
        auto* client = static_cast<WatchClient*>(self);
        const jack_port_t* port = jack_port_by_id(client->m_handle, id);
        std::lock_guard lock(client->m_mutex);
        for (WatchedPort* watched : client->m_watched) {
            if (watched->port() == port)
                watched->markGone();
        }
    }

    jack_client_t* m_handle;
    std::mutex m_mutex;
    std::vector<WatchedPort*> m_watched;
};

WatchedPort::WatchedPort(std::shared_ptr<WatchClient> client, const jack_port_t* port)
    : m_client(std::move(client)), m_port(port)
{
    m_client->add(this);
}

WatchedPort::~WatchedPort()
{
    m_client->remove(this);
}

} // namespace

std::shared_ptr<JackPortWatch::Token> JackPortWatch::watch(const std::string& name)
{
    try {
        if (auto client = WatchClient::shared())
            return client->watch(name);
    } catch (...) {}
    return nullptr;
}

} // namespace tessarine

#else

namespace tessarine {

std::shared_ptr<JackPortWatch::Token> JackPortWatch::watch(const std::string&)
{
    return nullptr;
}

} // namespace tessarine

#endif
