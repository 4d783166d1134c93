#include "EdMainFrame.h"

#include "EdConnectDlg.h"
#include "EdCurveFiles.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdInitDlg.h"
#include "EdProfile.h"
#include "LightBoxDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>


namespace {
// The connect dialog's and the synchronisation dialog's entries of the text table.
constexpr std::initializer_list<int> kConnectEntries = {4, 5, 6, 7, 8, 9, 10};
constexpr std::initializer_list<int> kSyncEntries = {0, 1, 2, 3};
} // namespace

CEdMainFrame::CEdMainFrame(CEdDocument& document, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_link(document, *this)
{
    m_textTableLoaded = LoadTextTable();
    setWindowTitle(kTitle);
    setFixedSize(kWidth, kHeight);

    m_link.Start();
    if (m_document.GetUserMemoryCount() == 0)
        m_document.CreateUserMemories();
    m_currentUserMemory = m_document.GetUserMemoryAt(m_userMemory);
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
    if (const auto placement = CEdProfile::ReadPlacement()) {
        move(placement->topLeft());
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    move(area.width() / 2 - kWidth / 2, area.height() / 2 - kHeight / 2);
    update();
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
    m_screen = screen;
    m_currentUserMemory = m_document.GetUserMemoryAt(m_userMemory);
    update();
}

void CEdMainFrame::SelectUserMemory(int memory, bool)
{
    if (memory < 0 || memory >= m_document.GetUserMemoryCount())
        return;
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    update();
}

void CEdMainFrame::DriveMemorySelection(int memory, bool fromDevice)
{
    if (!fromDevice && !EnsureDeviceReady())
        return;
    SelectUserMemory(memory, fromDevice);
    // The instrument hears the current memory back, also when the change came from it.
    Send(EdMakeUserMemorySelectMessage(m_userMemory));
}

bool CEdMainFrame::EnsureDeviceReady()
{
    return m_link.EnsureDeviceReady();
}

bool CEdMainFrame::ConnectIfPresent()
{
    return m_link.Session().ConnectIfPresent();
}

bool CEdMainFrame::FindDevicePorts()
{
    return m_link.Session().FindDevicePorts();
}

bool CEdMainFrame::FindPortsByName(const QString& name)
{
    return m_link.Session().FindPortsByName(name);
}

bool CEdMainFrame::OpenDevicePorts()
{
    return m_link.Session().OpenDevicePorts();
}

void CEdMainFrame::ShowConnectDialog()
{
    UpdateTitle();
    CEdConnectDlg dialog(m_link, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(kConnectEntries, CEdConnectDlg::DefaultTexts()));
    QTimer::singleShot(0, &dialog, [this, &dialog] { emit ConnectDialogShown(&dialog); });
    m_connectDialog = &dialog;
    const int result = EdRunModalOverLightBox(this, dialog);
    m_connectDialog = nullptr;
    if (result == QDialog::Accepted)
        EnsureDeviceReady();
}

void CEdMainFrame::OnDeviceAppeared()
{
    // As if the user pressed Sync: the dialog closes and the instrument is opened and read.
    if (QDialog* dialog = m_connectDialog.data())
        dialog->accept();
    else
        EnsureDeviceReady();
}

void CEdMainFrame::StartSynchronisation()
{
    m_link.StartSynchronisation();
}

void CEdMainFrame::RunInitDialog()
{
    CEdInitDlg dialog(m_link, this);
    if (m_textTableLoaded)
        dialog.SetTexts(m_textTable.Texts(kSyncEntries, CEdInitDlg::DefaultTexts()));
    connect(&dialog, &CEdInitDlg::ResultShown, this, [this, &dialog] { emit SynchronisationResultShown(&dialog); });
    EdRunModalOverLightBox(this, dialog);
}

bool CEdMainFrame::SendReconnectRequest()
{
    return m_link.Session().SendReconnectRequest();
}

bool CEdMainFrame::SendSyncRequest()
{
    return m_link.SendSyncRequest();
}

bool CEdMainFrame::SendSysEx(const std::uint8_t* bytes, int length, bool reconnectOnError)
{
    return m_link.SendSysEx(bytes, length, reconnectOnError);
}

bool CEdMainFrame::SendExitRequest()
{
    return m_link.Session().SendExitRequest();
}

void CEdMainFrame::EnterDemoMode()
{
    m_link.EnterDemoMode();
}

void CEdMainFrame::DeleteDemoFolder()
{
    EdRemoveDemoFolder();
}

void CEdMainFrame::SetNoteReceiver(int screen, NoteReceiver receiver)
{
    if (screen >= 0 && screen < static_cast<int>(m_noteReceivers.size()))
        m_noteReceivers[static_cast<std::size_t>(screen)] = std::move(receiver);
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

void CEdMainFrame::OnUserMemorySelectedByDevice(int memory)
{
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
    DriveMemorySelection(memory, true);
}

void CEdMainFrame::OnAutoPowerOffReported(int)
{
    UpdateTitle();
    DriveMemorySelection(m_userMemory, true);
}

void CEdMainFrame::OnDumpStartedByInstrument()
{
    if (m_screen == TouchCurveEdit)
        ShowScreen(TouchCurveSelect);
}

void CEdMainFrame::OnDumpCurveStored(int memory)
{
    // The dump passes through each memory in turn; its curve is now the one shown.
    m_userMemory = memory;
    m_currentUserMemory = m_document.GetUserMemoryAt(memory);
    update();
}

void CEdMainFrame::OnDeviceStateChanged()
{
    UpdateTitle();
    if (QWidget* active = QApplication::activeWindow())
        active->update();
}

void CEdMainFrame::UpdateTitle()
{
    if (IsDemoMode())
        setWindowTitle(kDemoTitle);
    else
        setWindowTitle(IsConnected() ? kTitle : kNotConnectedTitle);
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
    m_link.Shutdown();
    if (IsDemoMode())
        DeleteDemoFolder();
}

CMainFrame::CMainFrame(CEdDocument& document, QWidget* parent) : CEdMainFrame(document, parent)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint | Qt::WindowTitleHint) &
                   ~Qt::WindowMaximizeButtonHint);
}
