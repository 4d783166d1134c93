#include "EdInstanceGuard.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(InstanceGuard, LaterStartAsksTheFirstToShowItself)
{
    QTemporaryDir folder;
    CEdInstanceGuard first(folder.path(), QStringLiteral("Tovin"));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &CEdInstanceGuard::ShowRequested);

    CEdInstanceGuard later(folder.path(), QStringLiteral("Tovin"));
    EXPECT_FALSE(later.TryAcquire());
    EXPECT_TRUE(later.AskFirstToShow());
    EXPECT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
}

TEST(InstanceGuard, FirstStartTakesOverWhatADeadOneLeft)
{
    QTemporaryDir folder;
    // A socket file without a listener, as a crashed editor leaves it.
    QFile stale(folder.filePath(QStringLiteral("Tovin.socket")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    CEdInstanceGuard first(folder.path(), QStringLiteral("Tovin"));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &CEdInstanceGuard::ShowRequested);
    CEdInstanceGuard later(folder.path(), QStringLiteral("Tovin"));
    EXPECT_TRUE(later.AskFirstToShow());
    EXPECT_TRUE(shown.wait(5000));

    // Once the first one is gone, nobody answers and the next start is first again.
    first.Release();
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
    socket.connectToServer(folder.filePath(QStringLiteral("Tovin.socket")));
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The real request after the junk on the same connection shows that the junk had its turn.
    socket.write("quit\nshow please\nshow\n");
    socket.waitForBytesWritten(2000);
    EXPECT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
