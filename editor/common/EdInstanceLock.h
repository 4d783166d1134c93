#pragma once

#include <QString>

#include <memory>

// The lock that makes one editor per user: a named mutex on Windows (named after the program),
// a lock file in the runtime folder elsewhere, which a process that died leaves to the next one.
class CEdInstanceLock
{
public:
    // name: the program's; folder: where a lock file lives on systems that use one.
    CEdInstanceLock(const QString& folder, const QString& name);
    ~CEdInstanceLock();
    CEdInstanceLock(const CEdInstanceLock&) = delete;
    CEdInstanceLock& operator=(const CEdInstanceLock&) = delete;

    // True when no other process holds it; it is then this one's until Unlock.
    bool TryLock();
    void Unlock();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Where the first instance listens for later starts: a socket file in `folder`, or on Windows a
// named pipe of the session, named after the program and the folder.
QString EdInstanceSocketName(const QString& folder, const QString& name);

// A program of the desktop's own kind (on Windows, without a console window of its own) prints
// its command-line answers where it was started: the console it was started from, when there is
// one and standard output goes nowhere else. Elsewhere nothing to do.
void EdUseStartingConsole();
