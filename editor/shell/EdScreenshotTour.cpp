#include "EdScreenshotTour.h"

#include "EdFooterWnd.h"
#include "EdImgButton.h"
#include "EdMainFrame.h"
#include "EdMemoryBackupMenu.h"
#include "EdMemoryRestore.h"
#include "EdMenuWnd.h"
#include "EdMessageDlg.h"
#include "EdOffsetWnd.h"
#include "EdScreenshot.h"
#include "LightBoxDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {
bool SaveImage(const QImage& image, const QString& path)
{
    if (image.save(path)) {
        std::printf("screenshot: %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
        return true;
    }
    std::fprintf(stderr, "cannot write the screenshot %s\n", qPrintable(path));
    return false;
}

bool Save(CEdMainFrame& frame, QDialog* dialog, const QString& path)
{
    QApplication::processEvents();
    return SaveImage(EdGrabWindowWithDialog(&frame, dialog), path);
}

// The calibration mode as a player sees it after playing the lower 52 keys: most three times,
// a few once or twice so far, five keys answering softer or louder than the rest, one odd strike
// and one key too uneven to trust. It is taken on memory 2, whose bass keys are voiced, so the
// proposal shows over bars. The notes go to the screen as the instrument's would; leaving the
// screen gives the instrument its memory back, and the memory that was current comes back.
bool SaveCalibrationShot(CEdMainFrame& frame, const QString& path)
{
    CEdOffsetWnd* offset = frame.Windows().GetOffsetWnd();
    CEdFooterWnd* footer = frame.GetFooterWnd();
    if (!offset || !footer)
        return false;
    const int memory = frame.GetUserMemory();
    footer->SelectMemory(1, false);
    if (CEdImgButton* button = frame.GetMenuWnd() ? frame.GetMenuWnd()->ScreenButton(CEdMainFrame::Offset) : nullptr)
        button->click();
    else
        frame.ShowScreen(CEdMainFrame::Offset);
    if (!offset->Calibration().Start())
        return false;
    const auto bias = [](int key) {
        switch (key) {
        case 8:
            return -15;
        case 17:
            return 11;
        case 25:
            return -8;
        case 33:
            return 20;
        case 44:
            return 6;
        default:
            return 0;
        }
    };
    const int jitter[] = {0, 1, -1, 2, -2, 1, 0};
    for (int key = 0; key < 52; ++key) {
        const int strikes = key == 49 ? 1 : key == 51 ? 2 : 3;
        for (int strike = 0; strike < strikes; ++strike) {
            int velocity = 72 + bias(key) + jitter[(key + strike) % 7];
            if (key == 12 && strike == 1)
                velocity = 112; // an odd strike
            if (key == 38)
                velocity = 54 + 18 * strike; // too uneven to trust
            const auto note = static_cast<std::uint32_t>(key + 21) << 8;
            offset->OnDeviceNote(0x90u | note | static_cast<std::uint32_t>(velocity) << 16);
            offset->OnDeviceNote(0x80u | note);
        }
    }
    // Let the release of the last key be seen as the end of playing.
    for (int tick = 0; tick < 8; ++tick)
        offset->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    const bool saved = Save(frame, nullptr, path);
    frame.ShowScreen(CEdMainFrame::TouchCurveSelect);
    footer->SelectMemory(memory, false);
    return saved;
}
} // namespace

QString EdScreenShotName(int screen)
{
    static const char* const names[] = {"screen-0-touch-curve-select.png", "screen-1-offset.png",
                                        "screen-2-midi-setting.png", "screen-3-touch-curve-edit.png"};
    return screen >= 0 && screen < 4 ? QString::fromLatin1(names[screen]) : QString();
}

QString EdCalibrationShotName()
{
    return QStringLiteral("screen-1-offset-calibration.png");
}

QString EdMemoryMenuShotName()
{
    return QStringLiteral("footer-memory-menu.png");
}

QString EdMemoryResultShotName()
{
    return QStringLiteral("dialog-memory-result.png");
}

QString EdConnectDialogShotName()
{
    return QStringLiteral("dialog-connect.png");
}

QString EdSyncDialogShotName()
{
    return QStringLiteral("dialog-sync.png");
}

bool EdSaveScreenTour(CEdMainFrame& frame, const QString& folder)
{
    const QDir dir(folder);
    bool saved = QDir().mkpath(folder);
    // The screens as the user reaches them: the menu's buttons, and the editor from the selection.
    for (int screen = CEdMainFrame::TouchCurveSelect; screen <= CEdMainFrame::TouchCurveEdit; ++screen) {
        CEdImgButton* button = frame.GetMenuWnd() ? frame.GetMenuWnd()->ScreenButton(screen) : nullptr;
        if (button)
            button->click();
        else
            frame.ShowScreen(screen);
        saved = Save(frame, nullptr, dir.filePath(EdScreenShotName(screen))) && saved;
    }
    saved = SaveCalibrationShot(frame, dir.filePath(EdCalibrationShotName())) && saved;
    frame.ShowScreen(CEdMainFrame::TouchCurveSelect);
    if (CEdMenuWnd* menu = frame.GetMenuWnd())
        menu->HighlightScreen(CEdMainFrame::TouchCurveSelect);

    // The preset buttons' menu as it opens over the footer, and the box a copy or restore ends
    // with. Nothing of either is run.
    if (CEdFooterWnd* footer = frame.GetFooterWnd()) {
        std::unique_ptr<QMenu> menu(footer->CreateMemoryMenu(frame.GetUserMemory()));
        if (menu) {
            menu->popup(frame.mapToGlobal(footer->geometry().topLeft() + QPoint(230, -150)));
            QApplication::processEvents();
            QImage shot = EdGrabWindowWithDialog(&frame, nullptr);
            QPainter painter(&shot);
            painter.drawPixmap(frame.mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            menu->hide();
            saved = SaveImage(shot, dir.filePath(EdMemoryMenuShotName())) && saved;
        }
    }
    if (CEdMemoryBackupMenu* commands = frame.MemoryBackupMenu()) {
        CEdRestoreResult copied;
        copied.memories = {frame.GetUserMemory()};
        const auto box = commands->MakeResultBox(copied);
        bool boxSaved = false;
        QTimer::singleShot(0, box.get(), [&] {
            boxSaved = Save(frame, box.get(), dir.filePath(EdMemoryResultShotName()));
            box->accept();
        });
        EdRunModalOverLightBox(&frame, *box);
        saved = boxSaved && saved;
    }

    // The connect dialog as a user meets it, over the selection screen; it is closed again
    // without a choice.
    QObject::disconnect(&frame, &CEdMainFrame::ConnectDialogShown, nullptr, nullptr);
    bool connectSaved = false;
    const auto shown = QObject::connect(&frame, &CEdMainFrame::ConnectDialogShown, &frame, [&](QDialog* dialog) {
        connectSaved = Save(frame, dialog, dir.filePath(EdConnectDialogShotName()));
        dialog->reject();
    });
    frame.ShowConnectDialog();
    QObject::disconnect(shown);
    return saved && connectSaved;
}
