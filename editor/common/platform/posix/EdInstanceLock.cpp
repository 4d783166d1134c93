/*
 * Single-instance lock over a QLockFile named after the program in the given folder: TryLock
 * builds a fresh lock on each call, and Unlock and the destructor release it.
 */
#include "EdInstanceLock.h"

#include <QDir>
#include <QLockFile>

struct CEdInstanceLock::Impl
{
    QString path;
    std::unique_ptr<QLockFile> lock;
};

CEdInstanceLock::CEdInstanceLock(const QString& folder, const QString& name)
    : m_impl(std::make_unique<Impl>(Impl{QDir(folder).filePath(name + QStringLiteral(".lock")), nullptr}))
{}

CEdInstanceLock::~CEdInstanceLock()
{
    Unlock();
}

bool CEdInstanceLock::TryLock()
{
    m_impl->lock = std::make_unique<QLockFile>(m_impl->path);
    // A lock left by an editor that died is taken over: its process is gone.
    m_impl->lock->setStaleLockTime(0);
    // A timeout of 0 tries once without waiting; on failure the lock object is dropped, so Unlock
    // has nothing to release.
    if (!m_impl->lock->tryLock(0)) {
        m_impl->lock.reset();
        return false;
    }
    return true;
}

void CEdInstanceLock::Unlock()
{
    if (m_impl->lock)
        m_impl->lock->unlock();
    m_impl->lock.reset();
}

QString EdInstanceSocketName(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".socket"));
}

void EdUseStartingConsole() {}
