#include "JackServer.h"

#include <RtMidi.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool serverAnswers()
{
    try {
        // RtMidiOut leaks a buffer whenever it finds no server; RtMidiIn does not.
        RtMidiIn probe(RtMidi::UNIX_JACK, "tessarine-probe");
        probe.openVirtualPort("probe");
        return true;
    } catch (...) {
        return false;
    }
}

bool anyJackdRunning()
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return true;
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        std::ifstream comm(std::string("/proc/") + entry->d_name + "/comm");
        std::string name;
        if (comm && std::getline(comm, name) && (name == "jackd" || name == "jackdmp"))
            found = true;
    }
    ::closedir(proc);
    return found;
}

// Servers killed without their clean-up leave their entry in JACK's shared server table, which
// has room for eight; an entry is only reclaimed by a server of the same name. Names are taken
// from a few fixed slots for that reason (a name per process would fill the table), and with no
// server running at all the leftovers of earlier runs are removed.
void removeLeftoversWhenIdle()
{
    if (anyJackdRunning())
        return;
    DIR* shm = ::opendir("/dev/shm");
    if (!shm)
        return;
    while (dirent* entry = ::readdir(shm)) {
        const std::string name = entry->d_name;
        if (name == "jack-shm-registry" || name.rfind("jack_sem.", 0) == 0 || name.rfind("jack-", 0) == 0)
            ::unlink(("/dev/shm/" + name).c_str());
    }
    ::closedir(shm);
}

// A slot is taken with a lock on a file of its own. The lock belongs to the open file, which the
// jackd child inherits, so it is released only once the test process and its server are both
// gone (SIGKILL included): a test never starts on, or reaches, a server another test owns.
int lockSlot(int slot)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/tovin-jack-test-" + std::to_string(slot) + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<JackServer> JackServer::Start(std::string& whyNot)
{
    const std::string jackd = findOnPath("jackd");
    if (jackd.empty()) {
        whyNot = "jackd is not installed (scripts/install-deps installs jackd2)";
        return nullptr;
    }
    removeLeftoversWhenIdle();
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    // A slot locked by another test process is in use: next slot.
    whyNot = "every JACK test slot is in use";
    for (int slot = 0; slot < 6; ++slot) {
        const int lock = lockSlot(slot);
        if (lock < 0)
            continue;
        const std::string name = "tovin-test-" + std::to_string(slot);
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        // A server of that name without the lock is nobody's (started by hand, or one that
        // closed its descriptors): leave it alone.
        if (serverAnswers()) {
            ::close(lock);
            continue;
        }
        if (auto server = StartNamed(jackd, name, lock, whyNot))
            return server;
        ::close(lock);
    }
    return nullptr;
}

std::unique_ptr<JackServer> JackServer::StartNamed(const std::string& jackd, const std::string& name, int slotLock,
                                                   std::string& whyNot)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        whyNot = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // A long client time-out keeps slow (sanitised) clients from being thrown out. Synchronous
        // mode (-S): a client late for a cycle delays it; in the default asynchronous mode the
        // server goes on without it ("graph not finished") and the MIDI the client should have
        // read in that cycle is lost, which a busy two-core machine running sanitised programs
        // made happen now and then.
        ::execl(jackd.c_str(), "jackd", "-S", "-n", name.c_str(), "--no-realtime", "-t", "10000", "-d", "dummy", "-r",
                "48000", "-p", "256", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The caller closes the lock when no server comes up.
    std::unique_ptr<JackServer> server(new JackServer(pid, -1));

    // jackd is ready after about 0.3 s; poll it rather than guess.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            server->m_pid = -1;
            whyNot = "jackd exited at start (status " + std::to_string(status) + ")";
            return nullptr;
        }
        if (serverAnswers()) {
            server->m_slotLock = slotLock;
            return server;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    whyNot = "jackd did not answer within 5 s";
    return nullptr;
}

JackServer::~JackServer()
{
    stopServer();
    // The server is gone: the slot is free for the next test process.
    if (m_slotLock >= 0)
        ::close(m_slotLock);
}

void JackServer::stopServer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}
