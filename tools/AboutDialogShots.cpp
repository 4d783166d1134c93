// Pictures of the about dialog for review and the documentation: no update, every update
// available, and the check sum shown while Shift is held.
//   tovin_about_shots <output folder>

#include "AboutDlg.h"
#include "EdAboutHost.h"
#include "EdUpdateState.h"
#include "EdVersionProvider.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

namespace {

class ShotVersions : public CEdSystemVersionProvider
{
public:
    QString GetDriverVersion() const override { return QStringLiteral("6.1"); }
};

class ShotHost : public IEdAboutHost
{
public:
    ShotHost() : state(versions, EdUpdateServers{}) { state.SetUpdateCheckDone(true); }

    CEdUpdateState& UpdateState() override { return state; }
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

bool Save(CAboutDlg& dialog, const QString& path)
{
    dialog.show();
    QApplication::processEvents();
    const bool saved = dialog.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tovin_about_shots <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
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
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&dialog, &shift);
        ok &= Save(dialog, folder + QStringLiteral("/about-shift.png"));
    }
    return ok ? 0 : 1;
}
