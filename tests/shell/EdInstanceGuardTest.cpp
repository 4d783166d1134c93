#include "EdInstanceGuard.h"
#include "EdInstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// A later start asks from a thread of its own, as from a process of its own: its request is
// written while the first one's event loop runs (a pipe under Wine takes no bytes nobody reads).
bool AskedFromElsewhere(const QString& folder)
{
    auto asked = std::async(std::launch::async, [folder] {
        CEdInstanceGuard later(folder, QStringLiteral("Tovin"));
        return !later.TryAcquire() && later.AskFirstToShow();
    });
    while (asked.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return asked.get();
}

TEST(InstanceGuard, LaterStartAsksTheFirstToShowItself)
{
    QTemporaryDir folder;
    CEdInstanceGuard first(folder.path(), QStringLiteral("Tovin"));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &CEdInstanceGuard::ShowRequested);

    EXPECT_TRUE(AskedFromElsewhere(folder.path()));
    EXPECT_TRUE(shown.count() == 1 || shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
}

TEST(InstanceGuard, FirstStartTakesOverWhatADeadOneLeft)
{
    QTemporaryDir folder;
    // A socket file without a listener, as a crashed editor leaves it where the socket is a file
    // (a named pipe goes with its process).
    const QString socket = EdInstanceSocketName(folder.path(), QStringLiteral("Tovin"));
    if (QFileInfo(socket).isAbsolute()) {
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    CEdInstanceGuard first(folder.path(), QStringLiteral("Tovin"));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &CEdInstanceGuard::ShowRequested);
    EXPECT_TRUE(AskedFromElsewhere(folder.path()));
    EXPECT_TRUE(shown.count() == 1 || shown.wait(5000));

    // Once the first one is gone, nobody answers and the next start is first again.
    first.Release();
    CEdInstanceGuard later(folder.path(), QStringLiteral("Tovin"));
    EXPECT_FALSE(later.AskFirstToShow(200));
    EXPECT_TRUE(later.TryAcquire());
}

TEST(InstanceGuard, OtherBytesOnTheSocketAreIgnored)
{
    QTemporaryDir folder;
    CEdInstanceGuard first(folder.path(), QStringLiteral("Tovin"));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &CEdInstanceGuard::ShowRequested);
    QLocalSocket socket;
    socket.connectToServer(EdInstanceSocketName(folder.path(), QStringLiteral("Tovin")));
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The real request after the junk on the same connection shows that the junk had its turn.
    socket.write("quit\nshow please\nshow\n");
    socket.waitForBytesWritten(2000);
    EXPECT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
