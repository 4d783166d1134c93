#pragma once

#include "EdAboutHost.h"
#include "EdDeviceLink.h"
#include "EdFrameMemoryLoan.h"
#include "EdFrameServices.h"
#include "EdFrameWindows.h"
#include "EdMemoryBackupMenu.h"
#include "EdTextTable.h"
#include "EdUpdateState.h"
#include "EdVersionProvider.h"

#include <Tessarine.h>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class CEdDocument;
class CEdUserMemory;
class QKeyEvent;

// The editor's main window and hub: it owns the device link, the text table and the current
// screen and user memory, and every window reaches the instrument through its operations. The
// connection's behaviour lives in the link (DeviceLink()); the frame runs the link's two dialogs
// and acts on the link's signals for the screens and the title.
class CEdMainFrame : public QMainWindow, public IEdLinkDialogs, public IEdFrameServices, public IEdAboutHost
{
    Q_OBJECT

public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static inline const QString kTitle = QStringLiteral("QJX Editor");
    static inline const QString kDemoTitle = QStringLiteral("[DEMO] QJX Editor");
    static inline const QString kNotConnectedTitle = QStringLiteral("QJX Editor - not connected");

    enum Screen {
        TouchCurveSelect = EdScreen::TouchCurveSelect,
        Offset = EdScreen::Offset,
        MidiSetting = EdScreen::MidiSetting,
        TouchCurveEdit = EdScreen::TouchCurveEdit
    };

    // Loads the text table, starts the MIDI library, opens the instrument's ports and creates
    // the document's user memories. The document outlives the frame.
    explicit CEdMainFrame(CEdDocument& document, QWidget* parent = nullptr);
    ~CEdMainFrame() override;

    virtual void RestoreWindowPlacement();
    virtual bool LoadUpdateSetting();
    virtual bool LoadTextTable();
    void ShowScreen(int screen) override;
    void SelectUserMemory(int memory, bool fromDevice) override;
    void SelectPreviousCurve() override;
    // The shown screen's window sees every key of the main window first.
    virtual void OnScreenKeyDown(QKeyEvent* event);
    virtual void OnScreenKeyUp(QKeyEvent* event);
    // Places the children in the client area.
    virtual void RecalcLayout();
    // Modal About dialog (with the update results); the dialog comes with the update check.
    void ShowAboutDialog() override;
    // The three update checks, their results kept for the About dialog.
    void CheckForUpdates(std::function<void()> then) override;
    CEdUpdateState& UpdateState() override { return m_updates; }
    CEdMemoryBackupMenu* MemoryBackupMenu() override { return &m_memoryMenu; }
    void ExecuteCommand(int command) override;
    void ShowConnectDialog() override;
    void RunInitDialog() override;
    // The hosted windows reach the instrument through the link itself.
    IEdDeviceAccess* Device() override { return &m_link; }
    IEdMemoryLoan* MemoryLoan() override { return &m_loan; }
    const CEdFrameMemoryLoan& Loan() const { return m_loan; }

    int GetScreen() const override { return m_screen; }
    int GetUserMemory() const override { return m_userMemory; }
    CEdUserMemory* GetCurrentUserMemory() const { return m_currentUserMemory; }
    bool GetCheckUpdate() const override { return m_checkUpdate; }
    void SetCheckUpdate(bool check) override { m_checkUpdate = check; }
    IEdInstrumentInfo& Instrument() override { return m_link; }
    bool IsFirmwareUpdateAvailable() const { return m_updates.IsFirmwareUpdateAvailable(); }
    bool ShowMenuButton(bool show) override;

    CEdDeviceLink& DeviceLink() { return m_link; }
    const CEdDeviceLink& DeviceLink() const { return m_link; }

    const CEdFrameWindows& Windows() const { return m_windows; }
    CEdMenuWnd* GetMenuWnd() const { return m_windows.GetMenuWnd(); }
    CEdFooterWnd* GetFooterWnd() const { return m_windows.GetFooterWnd(); }

    const CEdTextTable& TextTable() const { return m_textTable; }
    bool IsTextTableLoaded() const { return m_textTableLoaded; }

    // Where notes go on each screen (the curve editor learns, the offset window selects keys).
    using NoteReceiver = std::function<void(std::uint32_t packed)>;
    void SetNoteReceiver(int screen, NoteReceiver receiver);

    // Runs action once the window has been painted for the first time (or after
    // kFirstPaintGraceMs, for a window that is never exposed), so the user sees the window
    // before any dialog over it.
    void RunAfterFirstPaint(std::function<void()> action);
    static constexpr int kFirstPaintGraceMs = 1000;

signals:
    // The synchronisation dialog has just shown its result.
    void SynchronisationResultShown(QDialog* dialog);
    // The connect dialog is open and waits for the user.
    void ConnectDialogShown(QDialog* dialog);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the frame does with the device link's signals.
    void ConnectLinkSignals();
    void OnUserMemorySelectedByDevice(int memory);
    void OnAutoPowerOffReported();
    void OnDumpStartedByInstrument();
    void OnDumpCurveStored(int memory);
    void OnDeviceStateChanged();
    void OnDeviceAppeared();
    void OnDemoModeEntered();
    void OnDeviceNote(std::uint32_t packed);
    // The footer's memory selection: makes the memory current and tells the instrument.
    void DriveMemorySelection(int memory, bool fromDevice);
    // The key calibration ends without applying: the offset screen is left, another memory
    // chosen, the instrument no longer ready, the window closed.
    void CancelCalibration();
    // Sends into `memory` while the instrument is on `instrumentMemory`, choosing it for the
    // messages when they differ.
    void SendIntoMemory(int memory, std::vector<CEdSysExMessage> messages, int instrumentMemory);
    void SaveOnExit();
    void UpdateTitle();
    void CreateChildWindows();
    void RunFirstPaintAction();

    CEdDocument& m_document;
    CEdTextTable m_textTable;
    bool m_textTableLoaded = false;
    // The title in demo mode and while not connected; "QJX Editor" otherwise.
    QStringList m_titles{kDemoTitle, kNotConnectedTitle};
    CEdDeviceLink m_link;
    CEdFrameMemoryLoan m_loan{m_document, m_link, [this] { return m_userMemory; }};
    CEdMemoryBackupMenu m_memoryMenu{m_link, m_document, this};
    CEdSystemVersionProvider m_versions;
    CEdUpdateState m_updates{m_versions, EdUpdateServers::FromConfiguration()};
    QPointer<QDialog> m_connectDialog;

    CEdFrameWindows m_windows;
    CEdUserMemory* m_currentUserMemory = nullptr;
    int m_screen = TouchCurveSelect;
    int m_userMemory = 0;
    bool m_checkUpdate = true;
    std::array<NoteReceiver, 4> m_noteReceivers;
    bool m_shutDown = false;
    std::function<void()> m_afterFirstPaint;
    bool m_painted = false;
};

// The class the program creates: a fixed-size window without menu or maximise button.
class CMainFrame : public CEdMainFrame
{
    Q_OBJECT

public:
    explicit CMainFrame(CEdDocument& document, QWidget* parent = nullptr);
};
