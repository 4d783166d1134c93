// The device link on real JACK ports against qjx1-sim as a program of its own, unplugged and
// plugged in again (the program ended and started anew) with gaps from a blink to two seconds.
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "JackServer.h"
#include "NeedsTool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window layer as the frame is to the link: an instrument that appears is connected and
// synchronised; the synchronisation waits for the whole dump, or fails once the instrument went.
struct ReplugUi : IEdLinkDialogs
{
    // Set by Attach before the link starts; every handler below dereferences it.
    CEdDeviceLink* link = nullptr;
    // Compared before and after each replug: one disconnect and one completed synchronisation per
    // cycle, and no failures overall.
    int wentAway = 0;
    int complete = 0;
    int failed = 0;

    void ShowConnectDialog() override {}
    // Works like a modal dialog, running a nested event loop until the link is synchronised, the
    // instrument disconnects, or 15 seconds pass.
    void RunInitDialog() override
    {
        link->SendSyncRequest();
        QDeadlineTimer deadline(15000);
        while (!link->IsSynchronised() && link->IsConnected() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Each dialog adds to exactly one of complete or failed.
        ++(link->IsSynchronised() ? complete : failed);
    }
    void Attach(CEdDeviceLink* newLink)
    {
        link = newLink;
        // Only state changes that leave the link disconnected are counted.
        QObject::connect(link, &CEdDeviceLink::DeviceStateChanged, [this] {
            if (!link->IsConnected())
                ++wentAway;
        });
        // An appearing instrument is readied at once, as the connect dialog's Sync does.
        QObject::connect(link, &CEdDeviceLink::DeviceAppeared, [this] { link->EnsureDeviceReady(); });
    }
};

class Sim
{
public:
    // Succeeds only if the process starts and produces its first output, with up to 5 seconds
    // allowed for each.
    bool Start()
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(QStringLiteral(QJX1_SIM_PATH), {QStringLiteral("--api"), QStringLiteral("jack")});
        return m_process->waitForStarted(5000) && m_process->waitForReadyRead(5000);
    }
    // Keeps the merged output after termination so that Log can still be read once the process is
    // gone; does nothing when no process runs.
    void Stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        m_process->waitForFinished(5000);
        m_log = QString::fromLocal8Bit(m_process->readAll());
        m_process.reset();
    }
    ~Sim() { Stop(); }
    QString Log() const { return m_log; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_log;
};

// Polls in 10 ms event slices, like the dialog, and returns false if the condition still fails
// when the deadline expires.
bool RunUntil(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(DeviceLinkOnJack, EveryReplugIsNoticedAndFollowedByOneCompleteSynchronisation)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the replug test: " << whyNot);
    // Switches the port library to JACK; the end of the test switches it back to none.
    ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_JACK), 1);

    Sim sim;
    ASSERT_TRUE(sim.Start());
    CEdDocument document;
    document.CreateUserMemories();
    ReplugUi ui;
    {
        CEdDeviceLink link(document, ui);
        ui.Attach(&link);
        link.Start();
        ASSERT_TRUE(link.IsConnected());
        link.StartSynchronisation();
        // The first synchronisation runs inside StartSynchronisation, so one completion is already
        // counted when it returns.
        ASSERT_EQ(ui.complete, 1);

        const int gapsMs[] = {50,   2000, 100, 0,   300,  50, 1500, 200, 50,  700,
                              1000, 50,   400, 150, 2000, 50, 250,  600, 100, 50};
        for (int cycle = 0; cycle < 20; ++cycle) {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", gap " << gapsMs[cycle] << " ms");
            const int wentAway = ui.wentAway;
            const int complete = ui.complete;
            sim.Stop();
            // The stopped simulator's log must contain this incoming message, which the test takes
            // as the mark that the link had synchronised.
            EXPECT_TRUE(sim.Log().contains(QLatin1String("<- F0 40 7F 00 06 01 00 F7"))) << "synchronised";
            QThread::msleep(static_cast<unsigned long>(gapsMs[cycle]));
            ASSERT_TRUE(sim.Start());
            // Allows up to 20 s, longer than the dialog's 15 s, for the next completed
            // synchronisation.
            ASSERT_TRUE(RunUntil([&] { return ui.complete > complete; }, 20000));
            EXPECT_EQ(ui.wentAway, wentAway + 1);
            EXPECT_EQ(ui.complete, complete + 1);
            EXPECT_TRUE(link.IsSynchronised());
        }
        EXPECT_EQ(ui.failed, 0);
        // Shuts the link down inside the scope, while the simulator still runs and before the link
        // is destroyed.
        link.Shutdown();
    }
    sim.Stop();
    tsrSetPortLayer(TESSARINE_PORTS_NONE);
}

} // namespace
