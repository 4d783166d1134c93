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
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "LightBoxDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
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
// The curve editor as a player sees it after a while of playing: most notes in the middle, a
// few struck as hard as the keys go, none quite soft; the last notes still fade on the curve.
// The notes go to the window as the instrument's would, on a clock of the tour's own; the view
// is cleared afterwards.
bool SaveLiveViewShot(CEdMainFrame& frame, const QString& path)
{
    CEdTouchCurveEditWnd* editor = frame.Windows().GetTouchCurveEditWnd();
    if (!editor)
        return false;
    frame.ShowScreen(CEdMainFrame::TouchCurveEdit);
    std::int64_t now = 0;
    editor->SetClock([&now] { return now; });
    for (int i = 0; i < 200; ++i) {
        // A spread around 75 from a fixed sequence, so the picture is the same every time.
        const double wave = std::sin(i * 2.3) + std::sin(i * 0.7) * 0.6 + std::sin(i * 5.1) * 0.4;
        const int velocity = std::clamp(75 + static_cast<int>(std::lround(wave * 30.0)), 1, 127);
        now = 40 * i;
        const auto note = static_cast<std::uint32_t>(48 + i % 24) << 8;
        editor->OnMidiNote(0x90u | note | static_cast<std::uint32_t>(velocity) << 16);
        editor->OnMidiNote(0x80u | note);
    }
    now += 150;
    editor->update();
    const bool saved = Save(frame, nullptr, path);
    editor->ClearVelocityView();
    editor->SetClock({});
    frame.ShowScreen(CEdMainFrame::TouchCurveSelect);
    return saved;
}

// The box a player meets after dropping two files the library cannot take: one without its end
// point, one with a point out of range. Nothing is imported; the files are the tour's own.
bool SaveImportMessageShot(CEdMainFrame& frame, const QString& path)
{
    CEdTouchCurveSelectWnd* library = frame.Windows().GetTouchCurveSelectWnd();
    QTemporaryDir files;
    if (!library || !files.isValid())
        return false;
    const QString noEnd = files.filePath(QStringLiteral("Warm Hall.csv"));
    const QString outOfRange = files.filePath(QStringLiteral("Bright.csv"));
    QFile first(noEnd);
    QFile second(outOfRange);
    if (!first.open(QIODevice::WriteOnly) || !second.open(QIODevice::WriteOnly))
        return false;
    first.write("name,\"Warm Hall\"\nin,out\n0,0\n64,52\n120,127\n");
    second.write("name,\"Bright\"\nin,out\n0,10\n40,160\n127,127\n");
    first.close();
    second.close();
    frame.ShowScreen(CEdMainFrame::TouchCurveSelect);
    // The box is the program's own modal one: it is taken once it shows, then closed. The
    // timer goes with this call when no box showed.
    bool saved = false;
    QObject call;
    QTimer::singleShot(0, &call, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QApplication::processEvents();
        QImage shot = EdGrabWindowWithDialog(&frame, nullptr);
        QPainter painter(&shot);
        painter.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - frame.mapToGlobal(QPoint(0, 0)), box->grab());
        painter.end();
        saved = SaveImage(shot, path);
        box->accept();
    });
    const int entries = library->GetCount();
    library->Chooser().Import({noEnd, outOfRange});
    return saved && library->GetCount() == entries;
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

QString EdLiveViewShotName()
{
    return QStringLiteral("screen-3-touch-curve-live-view.png");
}

QString EdImportMessageShotName()
{
    return QStringLiteral("dialog-curve-import-refused.png");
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
    saved = SaveLiveViewShot(frame, dir.filePath(EdLiveViewShotName())) && saved;
    saved = SaveImportMessageShot(frame, dir.filePath(EdImportMessageShotName())) && saved;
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
