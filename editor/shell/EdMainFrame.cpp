#include "EdMainFrame.h"

#include "EdConnectDlg.h"
#include "EdCurveFiles.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdFrameCommands.h"
#include "EdFrameKeyFilter.h"
#include "EdInitDlg.h"
#include "EdMenuWnd.h"
#include "EdMidiInEvent.h"
#include "EdOffsetWnd.h"
#include "EdProfile.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "EdWindowPlacement.h"
#include "LightBoxDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <vector>

CEdMainFrame::CEdMainFrame(CEdDocument& document, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_session(*this), m_decoder(*this, &document)
{
    m_textTableLoaded = LoadTextTable();
    setWindowTitle(kTitle);
    setFixedSize(kWidth, kHeight);
    m_inputTarget = {&CEdMainFrame::PostMidiIn, this};

    m_session.Start();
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
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(CEdTextTable::kFileName));
    return m_textTable.Load(path);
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

void CEdMainFrame::CreateChildWindows()
{
    m_windows.Create(this, m_textTableLoaded ? &m_textTable : nullptr, m_currentUserMemory);
    SetNoteReceiver(Offset, [this](std::uint32_t packed) {
        if (CEdOffsetWnd* offset = m_windows.GetOffsetWnd())
            offset->OnDeviceNote(packed);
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
        window->installEventFilter(new CEdFrameKeyFilter(
            {[this](QKeyEvent* key) { OnScreenKeyDown(key); }, [this](QKeyEvent* key) { OnScreenKeyUp(key); },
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

void CEdMainFrame::ShowAboutDialog() {}

void CEdMainFrame::SelectPreviousCurve()
{
    // The selection screen's previous page of curve tiles comes with that screen.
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
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    // What the shown window still has to send belongs to the memory being left; a change made
    // on the instrument has already left it there.
    m_windows.HandMemory(m_currentUserMemory, IsDeviceReady() && !fromDevice);
}

void CEdMainFrame::DriveMemorySelection(int memory, bool fromDevice)
{
    // The footer highlights the memory, makes it current and tells the instrument.
    if (CEdFooterWnd* footer = m_windows.GetFooterWnd())
        footer->SelectMemory(memory, fromDevice);
}

bool CEdMainFrame::EnsureDeviceReady()
{
    return m_session.EnsureDeviceReady();
}

bool CEdMainFrame::ConnectIfPresent()
{
    return m_session.ConnectIfPresent();
}

bool CEdMainFrame::FindDevicePorts()
{
    return m_session.FindDevicePorts();
}

bool CEdMainFrame::FindPortsByName(const QString& name)
{
    return m_session.FindPortsByName(name);
}

bool CEdMainFrame::OpenDevicePorts()
{
    return m_session.OpenDevicePorts();
}

void CEdMainFrame::ShowConnectDialog()
{
    CEdConnectDlg dialog(*this, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(EdTextBlock::kConnectDialog, CEdConnectDlg::DefaultTexts()));
    QTimer::singleShot(0, &dialog, [this, &dialog] { emit ConnectDialogShown(&dialog); });
    if (EdRunModalOverLightBox(this, dialog) == QDialog::Accepted)
        EnsureDeviceReady();
}

void CEdMainFrame::StartSynchronisation()
{
    if (!IsConnected())
        return;
    ResetSyncState();
    RunInitDialog();
}

void CEdMainFrame::RunInitDialog()
{
    CEdInitDlg dialog(*this, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(EdTextBlock::kSyncDialog, CEdInitDlg::DefaultTexts()));
    connect(&dialog, &CEdInitDlg::ResultShown, this, [this, &dialog] { emit SynchronisationResultShown(&dialog); });
    EdRunModalOverLightBox(this, dialog);
}

bool CEdMainFrame::SendReconnectRequest()
{
    return m_session.SendReconnectRequest();
}

bool CEdMainFrame::SendSyncRequest()
{
    return m_session.SendSyncRequest();
}

bool CEdMainFrame::SendSysEx(const std::uint8_t* bytes, int length, bool reconnectOnError)
{
    return m_session.SendSysEx(bytes, length, reconnectOnError);
}

bool CEdMainFrame::SendExitRequest()
{
    return m_session.SendExitRequest();
}

void CEdMainFrame::EnterDemoMode()
{
    m_session.EnterDemoMode();
}

void CEdMainFrame::DeleteDemoFolder()
{
    const QString folder = EdGetDemoFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // To the trash, so a demo curve the user still wanted can be brought back.
    if (!QFile::moveToTrash(folder))
        QDir(folder).removeRecursively();
}

void CEdMainFrame::SetNoteReceiver(int screen, NoteReceiver receiver)
{
    if (screen >= 0 && screen < static_cast<int>(m_noteReceivers.size()))
        m_noteReceivers[static_cast<std::size_t>(screen)] = std::move(receiver);
}

int CEdMainFrame::PostMidiIn(void* frame, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    // Input thread: only queue the message for the GUI thread.
    QCoreApplication::postEvent(static_cast<CEdMainFrame*>(frame), new CEdMidiInEvent(message, wParam));
    return 1;
}

bool CEdMainFrame::event(QEvent* event)
{
    if (event->type() == CEdMidiInEvent::EventType()) {
        const auto* midi = static_cast<CEdMidiInEvent*>(event);
        if (m_shutDown)
            return true;
        if (midi->Message() == WM_MIDIIN_SYSEX)
            OnMidiInSysEx(midi->WParam());
        else if (midi->Message() == WM_MIDIIN_SHORT)
            OnMidiInShort(static_cast<std::uint32_t>(midi->WParam()));
        return true;
    }
    return QMainWindow::event(event);
}

void CEdMainFrame::OnMidiInSysEx(std::uintptr_t wParam)
{
    const auto* header = reinterpret_cast<const tagTESSARINEMIDIHDR*>(wParam);
    // Decode a copy: the buffer goes back to the library, possibly before decoding ends.
    const std::vector<std::uint8_t> bytes(header->lpData, header->lpData + header->dwBytesRecorded);
    m_sysExBufferHeld = true;
    m_decoder.Receive(bytes);
    GiveBackSysExBuffer();
}

void CEdMainFrame::GiveBackSysExBuffer()
{
    // Given back whenever it was handed out, connected or not: held back, it would stop all
    // further SysEx, the version report that reconnects included.
    if (!m_sysExBufferHeld)
        return;
    m_sysExBufferHeld = false;
    tsrMidiInPrepareHeader();
}

void CEdMainFrame::OnMidiInShort(std::uint32_t packed)
{
    // Note-on and note-off on any channel, for the screen that listens to notes.
    if ((packed & 0xE0) != 0x80)
        return;
    const auto& receiver = m_noteReceivers[static_cast<std::size_t>(m_screen)];
    if (receiver && (m_screen == TouchCurveEdit || m_screen == Offset))
        receiver(packed);
}

void CEdMainFrame::OnUserMemorySelected(int memory)
{
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
    DriveMemorySelection(memory, true);
}

void CEdMainFrame::OnFirmwareVersion(const QString& version)
{
    m_reportedFirmwareVersion = version;
    m_session.SetVersionReceived(true);
    m_session.SetConnected(true);
}

void CEdMainFrame::OnCheckSum(const QString& checkSum)
{
    m_checkSum = checkSum;
    if (!m_lastConfirmedFirmwareVersion.isEmpty() && m_lastConfirmedFirmwareVersion != m_reportedFirmwareVersion) {
        // Another firmware than before: what the editor holds is no longer known to match.
        SetDeviceReady(false);
        m_firmwareUpdateAvailable = false;
        if (QWidget* active = QApplication::activeWindow())
            active->update();
    }
    m_lastConfirmedFirmwareVersion = m_reportedFirmwareVersion;
}

void CEdMainFrame::OnAutoPowerOff(int index)
{
    m_autoPowerOff = index;
    SetDeviceReady(true);
    DriveMemorySelection(m_userMemory, true);
}

void CEdMainFrame::OnDumpStartedByInstrument()
{
    SetDeviceReady(false);
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
    // The new dump arrives while the dialog runs: the buffer must be back before it opens.
    GiveBackSysExBuffer();
    StartSynchronisation();
}

void CEdMainFrame::OnDumpCurveStored(int memory)
{
    // The dump passes through each memory in turn; its curve is now the one shown.
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    update();
}

void CEdMainFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEE, 0xEF, 0xF1));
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
    CEdProfile::WritePlacement(normalGeometry().isValid() ? normalGeometry() : geometry(), isMinimized());
    CEdProfile::WriteCheckUpdate(m_checkUpdate);
    m_windows.Destroy();
    // No input may be posted to a window that is going away, connected or not.
    tsrMidiInEnablePostMessage(0);
    if (IsConnected()) {
        m_session.Shutdown();
    } else {
        // Ports may still be open after a failed send or a reconnect request: close them too.
        tsrFinalize();
        tsrDestroy();
    }
    if (IsDemoMode())
        DeleteDemoFolder();
}

CMainFrame::CMainFrame(CEdDocument& document, QWidget* parent) : CEdMainFrame(document, parent)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint | Qt::WindowTitleHint) &
                   ~Qt::WindowMaximizeButtonHint);
}
