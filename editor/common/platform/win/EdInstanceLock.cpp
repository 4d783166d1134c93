#include "EdInstanceLock.h"

#include <QCryptographicHash>
#include <QDir>

#include <cstdio>

#include <windows.h>

namespace {

// A kernel object's name holds no folder: a hash of the folder tells two of them apart, the same
// in every process (qHash is seeded per process).
QString NameInSession(const QString& folder, const QString& name)
{
    const QByteArray key = QDir::cleanPath(folder).toLower().toUtf8();
    return name + u'-' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

// A named mutex, initially owned, named after the program and its folder in the user's session:
// the system releases it when the process ends, however it ends.
struct CEdInstanceLock::Impl
{
    std::wstring name;
    HANDLE mutex = nullptr;
};

CEdInstanceLock::CEdInstanceLock(const QString& folder, const QString& name)
    : m_impl(std::make_unique<Impl>(Impl{L"Local\\" + NameInSession(folder, name).toStdWString(), nullptr}))
{}

CEdInstanceLock::~CEdInstanceLock()
{
    Unlock();
}

bool CEdInstanceLock::TryLock()
{
    if (m_impl->mutex)
        return true;
    HANDLE mutex = ::CreateMutexW(nullptr, TRUE, m_impl->name.c_str());
    if (!mutex)
        return false;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    m_impl->mutex = mutex;
    return true;
}

void CEdInstanceLock::Unlock()
{
    if (!m_impl->mutex)
        return;
    ::ReleaseMutex(m_impl->mutex);
    ::CloseHandle(m_impl->mutex);
    m_impl->mutex = nullptr;
}

QString EdInstanceSocketName(const QString& folder, const QString& name)
{
    return NameInSession(folder, name);
}

void EdUseStartingConsole()
{
    // Started with its output redirected (a pipe, a file), the program writes there already.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE && ::GetFileType(output) != FILE_TYPE_UNKNOWN)
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
}
