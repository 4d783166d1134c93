// Pictures of the about dialog for review and the documentation: no update, every update
// available, the check sum shown while Shift is held, and the firmware update while it plays
// (both of its alternating texts, with the bar). The firmware is really played: the file is
// served on 127.0.0.1, downloaded into a temporary documents folder and played to the simulated
// instrument on the MIDI library's in-process ports.
//   tovin_about_shots <output folder> [firmware file]

#include "AboutDlg.h"
#include "EdAboutHost.h"
#include "EdAppFolders.h"
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdHeadlessLinkUi.h"
#include "EdImgButton.h"
#include "EdUpdateState.h"
#include "EdVersionProvider.h"
#include "LoopbackHttpServer.h"
#include "Qjx1VirtualInstrument.h"

#include <Tessarine.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The driver version is always 6.1, whatever the machine has installed.
class ShotVersions : public CEdSystemVersionProvider
{
public:
    QString GetDriverVersion() const override { return QStringLiteral("6.1"); }
};

// Serves the dialog both as its host and as the instrument, with fixed answers and firmware 1.04.
// versions is declared before state, so it already exists when the constructor hands it to state.
class ShotHost : public IEdAboutHost, public IEdInstrumentInfo
{
public:
    explicit ShotHost(EdUpdateServers servers = {}) : state(versions, std::move(servers))
    {
        state.SetUpdateCheckDone(true);
    }

    CEdUpdateState& UpdateState() override { return state; }
    IEdInstrumentInfo& Instrument() override { return *this; }
    QString GetFirmwareVersion() const override { return QStringLiteral("1.04"); }
    QString GetCheckSum() const override { return QStringLiteral("1A2B"); }
    bool GetCheckUpdate() const override { return true; }
    void SetCheckUpdate(bool) override {}
    bool IsConnected() const override { return true; }
    bool IsDemoMode() const override { return false; }
    bool EnsureDeviceReady() override { return true; }
    bool IsFirmwareUpdateDone() const override { return false; }
    void SetFirmwareUpdateDone(bool) override {}

    ShotVersions versions;
    CEdUpdateState state;
};

// Declared ahead because Save, defined first, calls it.
bool SaveGrab(CAboutDlg& dialog, const QString& path);

bool Save(CAboutDlg& dialog, const QString& path)
{
    // Showing the dialog and processing events lets it lay out and paint before grab renders it.
    dialog.show();
    QApplication::processEvents();
    return SaveGrab(dialog, path);
}

bool SaveGrab(CAboutDlg& dialog, const QString& path)
{
    const bool saved = dialog.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    return saved;
}

// Waits, without running the event loop (the dialog's own timer stays still), until the playback
// has come this far.
bool WaitForPercentage(const CAboutDlg& dialog, int percentage)
{
    QDeadlineTimer deadline(10000);
    while (dialog.GetFirmwarePercentage() < percentage) {
        // Gives up after ten seconds, or as soon as tsrSeqIsRunning reports 0, because the
        // percentage then stops rising.
        if (deadline.hasExpired() || tsrSeqIsRunning() == 0)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The update checks and downloads report from the event loop.
bool RunUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Blocks for up to 50 ms for new events each round, so the wait does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The firmware row while it installs, once in each of its two-second periods.
bool SaveFirmwareShots(const QString& folder, const QString& firmwareFile)
{
    QTemporaryDir site;
    QTemporaryDir documents;
    const QString downloads = site.path() + QStringLiteral("/worldwide/downloads");
    const QString info = downloads + QStringLiteral("/updateinfo");
    // The served layout matches the download URL that EdUpdateFileUrl builds for firmware 1.05.
    if (!site.isValid() || !documents.isValid() || !QDir().mkpath(info) ||
        !QFile::copy(firmwareFile, downloads + QStringLiteral("/Qjx1Upd105.mid"))) {
        std::fprintf(stderr, "cannot serve %s\n", qPrintable(firmwareFile));
        return false;
    }
    QFile infoFile(info + QStringLiteral("/Qjx12015.txt"));
    if (!infoFile.open(QIODevice::WriteOnly))
        return false;
    // An information file as the update check reads it: the mark FF FE, then the version in
    // UTF-16LE, 10 bytes in all.
    infoFile.write(QByteArray("\xFF\xFE"
                              "1\0.\0"
                              "0\0"
                              "5\0",
                              10));
    infoFile.close();
    CLoopbackHttpServer server(site.path().toStdString());
    if (!server.Start())
        return false;
    // Downloads land in the temporary documents folder. The override is cleared again at the end,
    // whether or not the shots worked.
    EdSetDocumentsFolderOverride(documents.path());

    // The virtual port layer is chosen before the instrument and the link open any ports.
    tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL);
    Qjx1VirtualInstrument instrument;
    CEdDocument document;
    document.CreateUserMemories();
    CEdHeadlessLinkUi ui;
    CEdDeviceLink link(document, ui);
    ui.SetLink(&link);
    link.Start();
    const QString address = QString::fromStdString(server.Address());
    ShotHost host(EdUpdateServers{address, address});
    std::optional<bool> found;
    if (link.IsConnected())
        host.state.CheckFirmwareUpdate(QStringLiteral("1.04"), [&found](bool f) { found = f; });
    // The dialog is only built if the instrument is connected, the check answers within 30 seconds
    // and it found an update.
    bool ok = link.IsConnected() && RunUntil([&found] { return found.has_value(); }) && *found;
    if (ok) {
        CAboutDlg dialog(host);
        dialog.show();
        QApplication::processEvents();
        // Clicking the button downloads and then plays the file. The wait ends once the dialog is
        // no longer waiting and playback has reached 35%.
        dialog.Button(CAboutDlg::kFirmwareButtonId)->click();
        ok = RunUntil([&dialog] { return !dialog.IsWaiting(); }) && dialog.IsFirmwareUpdateRunning() &&
             WaitForPercentage(dialog, 35);
        // The dialog's timer does not fire while WaitForPercentage holds the thread, so it is
        // ticked here by hand. Ticks 0 to 4 reach the first text, and ticks 5 to 20 reach the
        // second.
        for (int tick = 0; ok && tick < 5; ++tick)
            dialog.OnProgressTimer();
        ok = ok && SaveGrab(dialog, folder + QStringLiteral("/about-firmware-installing.png"));
        ok = ok && WaitForPercentage(dialog, 70);
        for (int tick = 5; ok && tick < 21; ++tick)
            dialog.OnProgressTimer();
        ok = ok && SaveGrab(dialog, folder + QStringLiteral("/about-firmware-do-not-turn-off.png"));
        // Closes the dialog before the instrument, link and server go out of scope.
        dialog.reject();
    }
    if (!ok)
        std::fprintf(stderr, "the firmware update did not play\n");
    EdSetDocumentsFolderOverride(QString());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication must exist before any widget is made.
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tovin_about_shots <output folder> [firmware file]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Uses &= so every shot is still tried after one fails. Any failure makes the exit code 1.
    bool ok = true;
    {
        ShotHost host;
        CAboutDlg dialog(host);
        ok &= Save(dialog, folder + QStringLiteral("/about-no-update.png"));
    }
    {
        ShotHost host;
        host.state.SetSoftwareUpdateAvailable(true);
        host.state.SetFirmwareUpdateAvailable(true);
        host.state.SetDriverUpdateAvailable(true);
        CAboutDlg dialog(host);
        ok &= Save(dialog, folder + QStringLiteral("/about-all-updates.png"));
    }
    {
        ShotHost host;
        CAboutDlg dialog(host);
        dialog.show();
        // The Shift press is sent straight to the dialog, so the check sum is showing when the
        // shot is saved.
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&dialog, &shift);
        ok &= Save(dialog, folder + QStringLiteral("/about-shift.png"));
    }
    // Without a second argument, the build's TOVIN_FIRMWARE_FILE is played.
    ok &= SaveFirmwareShots(folder, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TOVIN_FIRMWARE_FILE));
    return ok ? 0 : 1;
}
