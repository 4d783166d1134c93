#pragma once

#include "EdUpdateDownload.h"
#include "EdUpdateState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The update checks and downloads report from the event loop; these run it until the report
// came and hand back what it said, so a test reads as one step after another.

template <typename T, typename Start>
T Await(Start start)
{
    // Shared: a report after the deadline must not write into a finished test's stack.
    auto value = std::make_shared<std::optional<T>>();
    start([value](T v) { *value = std::move(v); });
    const QDeadlineTimer deadline(30000);
    while (!value->has_value() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(value->has_value()) << "no report within 30 s";
    return value->value_or(T{});
}

inline bool AwaitFirmwareCheck(CEdUpdateState& state, const QString& current)
{
    return Await<bool>([&](CEdUpdateState::CheckDone done) { state.CheckFirmwareUpdate(current, done); });
}
inline bool AwaitSoftwareCheck(CEdUpdateState& state)
{
    return Await<bool>([&](CEdUpdateState::CheckDone done) { state.CheckSoftwareUpdate(done); });
}
inline bool AwaitDriverCheck(CEdUpdateState& state)
{
    return Await<bool>([&](CEdUpdateState::CheckDone done) { state.CheckDriverUpdate(done); });
}
inline bool AwaitAllChecks(CEdUpdateState& state, const QString& currentFirmware)
{
    return Await<bool>([&](CEdUpdateState::CheckDone done) { state.CheckForUpdates(currentFirmware, done); });
}

struct AwaitedInfo
{
    bool ok = false;
    QString version;
    QString url;
};
inline AwaitedInfo AwaitUpdateInfo(CEdUpdateState& state, int kind)
{
    return Await<AwaitedInfo>([&](std::function<void(AwaitedInfo)> done) {
        state.DownloadUpdateInfo(kind, [done](bool ok, const QString& version, const QString& url) {
            done(AwaitedInfo{ok, version, url});
        });
    });
}

// The downloads as the old calls read: true and the saved file's path when saved.
inline bool AwaitDownloadFile(const QString& url, QString& path, const EdHttpLimits& limits)
{
    QObject context;
    const QString saved =
        Await<QString>([&](std::function<void(QString)> done) { EdDownloadFile(url, &context, done, limits); });
    if (!saved.isEmpty())
        path = saved;
    return !saved.isEmpty();
}
inline bool AwaitStartUpdate(const QString& url, const EdHttpLimits& limits)
{
    QObject context;
    return Await<bool>([&](std::function<void(bool)> done) { EdStartUpdate(url, &context, done, limits); });
}

// Until the dialog's update start or staged check has reported.
template <typename Dialog>
void AwaitIdle(const Dialog& dialog)
{
    const QDeadlineTimer deadline(30000);
    while (dialog.IsWaiting() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(dialog.IsWaiting()) << "no report within 30 s";
}
