#include "EdMainFrame.h"

#include "AboutDlg.h"
#include "EdAppFolders.h"
#include "EdConnectDlg.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdFrameCommands.h"
#include "EdFrameKeyFilter.h"
#include "EdInitDlg.h"
#include "EdMenuWnd.h"
#include "EdMessageBox.h"
#include "EdOffsetWnd.h"
#include "EdProfile.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "EdWindowPlacement.h"
#include "LightBoxDlg.h"

#include "EdAccessibleTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

CEdMainFrame::CEdMainFrame(CEdDocument& document, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_link(document, *this)
{
    m_textTableLoaded = LoadTextTable();
    if (m_textTableLoaded) {
        m_titles = m_textTable.Texts(EdTextBlock::kWindowTitles, m_titles);
        m_memoryMenu.SetTexts(m_textTable.Texts(EdTextBlock::kMemoryResults, CEdMemoryBackupMenu::DefaultTexts()));
    }
    // Before the windows are made: they take their spoken names when made.
    static_assert(EdTextBlock::kAccessibility.size() == static_cast<std::size_t>(EdSpoken::Count));
    EdSetSpokenTexts(m_textTableLoaded ? m_textTable.Texts(EdTextBlock::kAccessibility) : QStringList());
    setWindowTitle(kTitle);
    setFixedSize(kWidth, kHeight);

    ConnectLinkSignals();
    // Before the first synchronisation, which is where it is given back.
    m_loan.ResumeSavedReturn();
    m_link.Start();
    if (m_document.GetUserMemoryCount() == 0)
        m_document.CreateUserMemories();
    m_currentUserMemory = m_document.GetUserMemoryAt(m_userMemory);
    CreateChildWindows();
    ShowScreen(TouchCurveSelect);
}

CEdMainFrame::~CEdMainFrame()
{
    SaveOnExit();
}

bool CEdMainFrame::LoadTextTable()
{
    // Beside the program, or with its installed data.
    for (const QString& folder : {QCoreApplication::applicationDirPath(), EdGetProgramDataFolder()}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(CEdTextTable::kFileName));
        if (QFileInfo::exists(path))
            return m_textTable.Load(path);
    }
    return false;
}

void CEdMainFrame::RestoreWindowPlacement()
{
    std::optional<QPoint> saved;
    if (const auto placement = CEdProfile::ReadPlacement())
        saved = placement->topLeft();
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect primaryArea = primary ? primary->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    // The saved text holds the client area, so the window is placed by its client area too.
    setGeometry(QRect(EdMainWindowPosition(saved, QSize(kWidth, kHeight), areas, primaryArea), QSize(kWidth, kHeight)));
    update();
}

namespace {
// Tab goes from the menu through the shown screen to the footer, as the window reads; the
// children were made footer first.
void PutFooterLastInTabOrder(QWidget* frame, QWidget* footer)
{
    if (!footer)
        return;
    QWidget* previous = nullptr;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !footer->isAncestorOf(widget))
            previous = widget;
    }
    for (QWidget* widget : footer->findChildren<QWidget*>()) {
        if (previous && (widget->focusPolicy() & Qt::TabFocus)) {
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}
} // namespace

void CEdMainFrame::CreateChildWindows()
{
    m_windows.Create(this, m_textTableLoaded ? &m_textTable : nullptr, m_currentUserMemory);
    PutFooterLastInTabOrder(this, m_windows.GetFooterWnd());
    SetNoteReceiver(Offset, [this](std::uint32_t packed) {
        if (CEdOffsetWnd* offset = m_windows.GetOffsetWnd())
            offset->OnDeviceNote(packed);
    });
    SetNoteReceiver(TouchCurveSelect, [this](std::uint32_t packed) {
        if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd())
            select->OnMidiNote(packed);
    });
    SetNoteReceiver(TouchCurveEdit, [this](std::uint32_t packed) {
        if (CEdTouchCurveEditWnd* editor = m_windows.GetTouchCurveEditWnd())
            editor->OnMidiNote(packed);
    });
    RecalcLayout();
}

void CEdMainFrame::RecalcLayout()
{
    m_windows.Layout(rect());
}

void CEdMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RecalcLayout();
}

void CEdMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Keys are watched where the platform delivers them, before any control of the window.
    QWindow* window = windowHandle();
    if (window && !window->findChild<CEdFrameKeyFilter*>(QString(), Qt::FindDirectChildrenOnly)) {
        window->installEventFilter(new CEdFrameKeyFilter({[this](QKeyEvent* key) { OnScreenKeyDown(key); },
                                                          [this](QKeyEvent* key) { OnScreenKeyUp(key); },
                                                          [this](int command) { ExecuteCommand(command); }},
                                                         window));
    }
}

void CEdMainFrame::changeEvent(QEvent* event)
{
    // A fixed-size window: a double-click on the caption or a window manager's maximise
    // leaves it as it is.
    if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QMainWindow::changeEvent(event);
}

void CEdMainFrame::OnScreenKeyDown(QKeyEvent* event)
{
    m_windows.KeyDown(m_screen, event);
}

void CEdMainFrame::OnScreenKeyUp(QKeyEvent* event)
{
    m_windows.KeyUp(m_screen, event);
}

void CEdMainFrame::ExecuteCommand(int command)
{
    EdRunFrameCommand(command, *this, m_windows);
}

void CEdMainFrame::ShowAboutDialog()
{
    CAboutDlg dialog(*this, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(EdTextBlock::kAboutDialog, CAboutDlg::DefaultTexts()));
    EdRunModalOverLightBox(this, dialog);
}

void CEdMainFrame::CheckForUpdates(std::function<void()> then)
{
    if (m_updates.IsChecking())
        return;
    m_updates.CheckForUpdates(m_link.GetFirmwareVersion(), [then = std::move(then)](bool) {
        if (then)
            then();
    });
}

void CEdMainFrame::SelectPreviousCurve()
{
    if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd())
        select->OnPreviousPage();
}

bool CEdMainFrame::ShowMenuButton(bool show)
{
    CEdMenuWnd* menu = m_windows.GetMenuWnd();
    if (!menu)
        return false;
    menu->ShowMenuButton(show);
    return true;
}

bool CEdMainFrame::LoadUpdateSetting()
{
    m_checkUpdate = CEdProfile::ReadCheckUpdate() == 1;
    return m_checkUpdate;
}

void CEdMainFrame::ShowScreen(int screen)
{
    if (screen < TouchCurveSelect || screen > TouchCurveEdit)
        return;
    if (m_screen == Offset && screen != Offset)
        CancelCalibration();
    // Leaving the curve editor keeps the edited curve.
    CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd();
    if (m_screen == TouchCurveEdit && select)
        select->SaveCurrentCurve();
    m_screen = screen;
    m_currentUserMemory = m_document.GetUserMemoryAt(m_userMemory);
    m_windows.Show(screen, m_currentUserMemory);
}

void CEdMainFrame::SelectUserMemory(int memory, bool fromDevice)
{
    if (memory < 0 || memory >= m_document.GetUserMemoryCount())
        return;
    // The memory being left gets back what the calibration borrowed, before the instrument
    // hears of the new one.
    if (memory != m_userMemory)
        CancelCalibration();
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    // What the shown window still has to send belongs to the memory being left; a change made
    // on the instrument has already left it there.
    m_windows.HandMemory(m_currentUserMemory, m_link.IsDeviceReady() && !fromDevice);
}

void CEdMainFrame::DriveMemorySelection(int memory, bool fromDevice)
{
    // The footer highlights the memory, makes it current and tells the instrument.
    if (CEdFooterWnd* footer = m_windows.GetFooterWnd())
        footer->SelectMemory(memory, fromDevice);
}

void CEdMainFrame::CancelCalibration()
{
    if (CEdOffsetWnd* offset = m_windows.GetOffsetWnd())
        offset->CancelCalibration();
}

void CEdMainFrame::ShowConnectDialog()
{
    // No instrument to measure: a failed send drops the connection without a state report.
    CancelCalibration();
    UpdateTitle();
    CEdConnectDlg dialog(m_link, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(EdTextBlock::kConnectDialog, CEdConnectDlg::DefaultTexts()));
    QTimer::singleShot(0, &dialog, [this, &dialog] { emit ConnectDialogShown(&dialog); });
    m_connectDialog = &dialog;
    const int result = EdRunModalOverLightBox(this, dialog);
    m_connectDialog = nullptr;
    if (result == QDialog::Accepted)
        m_link.EnsureDeviceReady();
}

void CEdMainFrame::OnDeviceAppeared()
{
    // As if the user pressed Sync: the dialog closes and the instrument is opened and read.
    if (QDialog* dialog = m_connectDialog.data())
        dialog->accept();
    else
        m_link.EnsureDeviceReady();
}

void CEdMainFrame::RunInitDialog()
{
    // The dump about to come would carry what the calibration borrowed into the editor.
    CancelCalibration();
    CEdInitDlg dialog(m_link, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(EdTextBlock::kSyncDialog, CEdInitDlg::DefaultTexts()));
    connect(&dialog, &CEdInitDlg::ResultShown, this, [this, &dialog] { emit SynchronisationResultShown(&dialog); });
    connect(&m_link, &CEdDeviceLink::DeviceStateChanged, &dialog, &CEdInitDlg::InstrumentLost);
    EdRunModalOverLightBox(this, dialog);
}

void CEdMainFrame::OnDemoModeEntered()
{
    // The demo works on scratch copies: the user's own curves leave the library for the run.
    if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd())
        select->RemoveUserCurves();
    UpdateTitle();
}

void CEdMainFrame::SetNoteReceiver(int screen, NoteReceiver receiver)
{
    if (screen >= 0 && screen < static_cast<int>(m_noteReceivers.size()))
        m_noteReceivers[static_cast<std::size_t>(screen)] = std::move(receiver);
}

void CEdMainFrame::ConnectLinkSignals()
{
    connect(&m_link, &CEdDeviceLink::UserMemorySelectedByDevice, this, &CEdMainFrame::OnUserMemorySelectedByDevice);
    connect(&m_link, &CEdDeviceLink::AutoPowerOffReported, this, &CEdMainFrame::OnAutoPowerOffReported);
    connect(&m_link, &CEdDeviceLink::DumpStartedByInstrument, this, &CEdMainFrame::OnDumpStartedByInstrument);
    connect(&m_link, &CEdDeviceLink::DumpCurveStored, this, &CEdMainFrame::OnDumpCurveStored);
    connect(&m_link, &CEdDeviceLink::DumpMemoryStored, this, [this](int memory) {
        m_loan.OnDumpMemoryStored(memory);
        m_windows.TakeReceivedMemory(m_document.GetUserMemoryAt(memory));
    });
    connect(&m_link, &CEdDeviceLink::DeviceStateChanged, this, &CEdMainFrame::OnDeviceStateChanged);
    connect(&m_link, &CEdDeviceLink::DeviceAppeared, this, &CEdMainFrame::OnDeviceAppeared);
    connect(&m_link, &CEdDeviceLink::DemoModeEntered, this, &CEdMainFrame::OnDemoModeEntered);
    // An update offered for the firmware that was there is no longer known to apply.
    connect(&m_link, &CEdDeviceLink::FirmwareChanged, this, [this] { m_updates.SetFirmwareUpdateAvailable(false); });
    connect(&m_link, &CEdDeviceLink::DeviceNote, this, &CEdMainFrame::OnDeviceNote);
}

void CEdMainFrame::OnDeviceNote(std::uint32_t packed)
{
    // Note-on and note-off on any channel, for the screen that listens to notes.
    if ((packed & 0xE0) != 0x80)
        return;
    const auto& receiver = m_noteReceivers[static_cast<std::size_t>(m_screen)];
    if (receiver && (m_screen == TouchCurveEdit || m_screen == Offset || m_screen == TouchCurveSelect))
        receiver(packed);
}

void CEdMainFrame::SendIntoMemory(int memory, std::vector<CEdSysExMessage> messages, int instrumentMemory)
{
    if (messages.empty())
        return;
    if (memory != instrumentMemory) {
        messages.insert(messages.begin(), EdMakeUserMemorySelectMessage(memory));
        messages.push_back(EdMakeUserMemorySelectMessage(instrumentMemory));
    }
    for (const CEdSysExMessage& message : messages)
        m_link.Send(message);
}

void CEdMainFrame::OnUserMemorySelectedByDevice(int memory)
{
    m_loan.OnInstrumentChoseMemory(memory);
    // A compare held on the memory the player left: that memory gets its chosen curve back.
    if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd()) {
        if (auto back = select->Chooser().DetachCompare())
            SendIntoMemory(back->first, std::move(back->second), memory);
    }
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
    DriveMemorySelection(memory, true);
}

void CEdMainFrame::OnAutoPowerOffReported()
{
    UpdateTitle();
    DriveMemorySelection(m_userMemory, true);
    // The instrument is on the current memory now, and the editor holds all of it.
    m_loan.OnReady(m_userMemory);
    if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd()) {
        if (auto back = select->Chooser().TakeCompareReturn())
            SendIntoMemory(back->first, std::move(back->second), m_userMemory);
    }
}

void CEdMainFrame::OnDumpStartedByInstrument()
{
    CancelCalibration();
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
}

void CEdMainFrame::OnDumpCurveStored(int memory)
{
    // The dump passes through each memory in turn; its curve is now the one shown, and the
    // library finds it or keeps it as a user curve.
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    m_loan.OnDumpCurveStored(memory);
    m_windows.TakeReceivedCurve(m_currentUserMemory);
}

void CEdMainFrame::OnDeviceStateChanged()
{
    if (!m_link.IsDeviceReady() && !m_link.IsDemoMode()) {
        CancelCalibration();
        // Nothing can be sent now: the next synchronisation shows what the compare left.
        if (CEdTouchCurveSelectWnd* select = m_windows.GetTouchCurveSelectWnd())
            select->Chooser().LoseCompare();
    }
    UpdateTitle();
    if (QWidget* active = QApplication::activeWindow())
        active->update();
}

void CEdMainFrame::UpdateTitle()
{
    if (m_link.IsDemoMode())
        setWindowTitle(m_titles.value(0));
    else
        setWindowTitle(m_link.IsConnected() ? kTitle : m_titles.value(1));
}

void CEdMainFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEE, 0xEF, 0xF1));
    if (!m_painted) {
        m_painted = true;
        // The children paint in this same pass; the action runs once it is on the screen.
        if (m_afterFirstPaint)
            QTimer::singleShot(0, this, &CEdMainFrame::RunFirstPaintAction);
    }
}

void CEdMainFrame::RunAfterFirstPaint(std::function<void()> action)
{
    m_afterFirstPaint = std::move(action);
    if (m_painted)
        QTimer::singleShot(0, this, &CEdMainFrame::RunFirstPaintAction);
    else
        QTimer::singleShot(kFirstPaintGraceMs, this, &CEdMainFrame::RunFirstPaintAction);
}

void CEdMainFrame::RunFirstPaintAction()
{
    if (auto action = std::exchange(m_afterFirstPaint, nullptr))
        action();
}

void CEdMainFrame::closeEvent(QCloseEvent* event)
{
    SaveOnExit();
    QMainWindow::closeEvent(event);
}

void CEdMainFrame::SaveOnExit()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    QString error =
        CEdProfile::WritePlacement(normalGeometry().isValid() ? normalGeometry() : geometry(), isMinimized());
    if (const QString second = CEdProfile::WriteCheckUpdate(m_checkUpdate); error.isEmpty())
        error = second;
    // Once, with the window still there when the user closed it.
    if (!error.isEmpty())
        EdMessageBox(QStringLiteral("The window position and the update setting were not saved: %1").arg(error));
    // The instrument gets back what a calibration borrowed before the editor says goodbye; what
    // it could not get waits for the next run.
    CancelCalibration();
    const int lent = m_loan.GetMemory();
    if (const QString kept = m_loan.SaveForNextRun(); !kept.isEmpty())
        EdMessageBox(QStringLiteral("The offsets and curve that evening out the keys borrowed from user memory %1 "
                                    "could not be kept for the next start, so the instrument keeps the straight "
                                    "curve and zero offsets there: %2")
                         .arg(lent + 1)
                         .arg(kept));
    m_windows.Destroy();
    m_link.Shutdown();
    if (m_link.IsDemoMode())
        EdRemoveDemoFolder();
}

CMainFrame::CMainFrame(CEdDocument& document, QWidget* parent) : CEdMainFrame(document, parent)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                    Qt::WindowTitleHint) &
                   ~Qt::WindowMaximizeButtonHint);
}
