#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

// A JACK server of the test's own (dummy driver, no sound hardware, no realtime), reached by
// the clients of this process through JACK_DEFAULT_SERVER. Killed when destroyed, and with the
// test process if that dies first. No other test process reaches it: its name slot is locked
// until both this process and the server are gone.
class JackServer
{
public:
    // Null with the reason when jackd is missing or does not come up.
    static std::unique_ptr<JackServer> Start(std::string& whyNot);
    ~JackServer();

    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

private:
    JackServer(pid_t pid, int slotLock) : m_pid(pid), m_slotLock(slotLock) {}
    static std::unique_ptr<JackServer> StartNamed(const std::string& jackd, const std::string& name, int slotLock,
                                                  std::string& whyNot);
    void stopServer();

    pid_t m_pid;
    int m_slotLock; // held open while the slot is ours
};
