#pragma once

#include "EdInstanceLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

// One editor per user. The first start holds the instance lock (a named mutex on Windows, a lock
// file in the runtime folder elsewhere) and listens on a local socket; a later start asks it to
// bring its window to the front and ends.
class CEdInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // name: the program's; folder: where the lock and the socket live (the runtime folder).
    CEdInstanceGuard(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~CEdInstanceGuard() override;

    // True when this is the first instance; it then listens for later starts.
    bool TryAcquire();
    // From a later start: asks the first instance to show itself. False when none answered.
    bool AskFirstToShow(int timeoutMs = 2000);
    void Release();

signals:
    // A later start asked for the window.
    void ShowRequested();

private:
    void OnNewConnection();

    QString m_socketPath;
    CEdInstanceLock m_lock;
    QLocalServer m_server;
};
