/*
 * Runs the synchronisation with no window: the same CEdSyncProgress ticks as in the dialog, while
 * a 10 ms poll ends the wait early once the dump completes or the connection drops.
 */
#include "EdHeadlessLinkUi.h"

#include "EdSyncProgress.h"

#include <QEventLoop>
#include <QTimer>

void CEdHeadlessLinkUi::SetLink(CEdDeviceLink* link)
{
    // Dropping the old connection keeps a previous link from still updating the current memory.
    QObject::disconnect(m_memoryReports);
    m_link = link;
    if (link) {
        m_memoryReports = QObject::connect(link, &CEdDeviceLink::UserMemorySelectedByDevice,
                                           [this](int memory) { m_currentMemory = memory; });
    }
}

void CEdHeadlessLinkUi::RunInitDialog()
{
    if (!m_link)
        return;
    CEdSyncProgress progress;
    progress.Start();
    m_link->SendSyncRequest();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(CEdSyncProgress::kTickMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const auto result = progress.Tick(m_link->GetSyncState(), m_link->IsSynchronised(), m_link->IsConnected());
        if (progress.GetStatus() != CEdSyncProgress::Status::Receiving || result.endDialog)
            loop.quit();
    });
    // Nobody watches the result: a complete dump ends the wait at once.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_link->IsSynchronised() || !m_link->IsConnected())
            loop.quit();
    });
    tick.start();
    poll.start();
    loop.exec();
    // Reset however the loop ended, whereas the dialog resets only when the progress result asks.
    m_link->ResetSyncState();
}
