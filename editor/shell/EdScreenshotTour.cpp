#include "EdScreenshotTour.h"

#include "EdImgButton.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdScreenshot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
bool Save(CEdMainFrame& frame, QDialog* dialog, const QString& path)
{
    QApplication::processEvents();
    if (EdGrabWindowWithDialog(&frame, dialog).save(path)) {
        std::printf("screenshot: %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
        return true;
    }
    std::fprintf(stderr, "cannot write the screenshot %s\n", qPrintable(path));
    return false;
}
} // namespace

QString EdScreenShotName(int screen)
{
    static const char* const names[] = {"screen-0-touch-curve-select.png", "screen-1-offset.png",
                                        "screen-2-midi-setting.png", "screen-3-touch-curve-edit.png"};
    return screen >= 0 && screen < 4 ? QString::fromLatin1(names[screen]) : QString();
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
    frame.ShowScreen(CEdMainFrame::TouchCurveSelect);
    if (CEdMenuWnd* menu = frame.GetMenuWnd())
        menu->HighlightScreen(CEdMainFrame::TouchCurveSelect);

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
