#pragma once

#include "EdCurveCompare.h"
#include "EdCurveLibrary.h"
#include "EdTouchCurveData.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <optional>

class IEdDeviceAccess;

// What the chooser asks of the program around it.
class IEdCurveChooserHost
{
public:
    virtual ~IEdCurveChooserHost() = default;
    //! The instrument edits go to; null without a frame (nothing is chosen, sent or renamed).
    virtual IEdDeviceAccess* Device() const = 0;
    //! The user memory shown; nullopt without a frame.
    virtual std::optional<int> UserMemory() const = 0;
};

// The logic of the curve selection screen: the library of curves, which entry each user memory
// has chosen, the page of tiles in view and its scrolling, renaming an entry, and writing the
// chosen curve into the instrument 300 ms after the last change. Editable entries (the user's,
// or the demo's in demo mode) keep their file in step with the memory's curve. The window draws
// the tiles, turns clicks and keys into the calls below and follows the signals.
class CEdCurveChooser : public QObject
{
    Q_OBJECT

public:
    enum TimerId { kScrollTimer = 1024, kRenameTimer = 1034, kSendTimer = 1044 };
    // SetCurve modes: created, screen shown, memory switched, curve received from the instrument.
    enum CurveMode { kCreated = 0, kShown = 1, kMemorySwitched = 2, kReceived = 3 };

    static constexpr int kTilesPerPage = 9;
    static constexpr int kPageWidth = 450;
    static constexpr int kScrollStep = 50;
    static constexpr int kDelayMs = 300;
    static constexpr int kMaxNameLength = 40;

    explicit CEdCurveChooser(IEdCurveChooserHost& host, QObject* parent = nullptr);
    ~CEdCurveChooser() override;

    //! Reads the curve folders (a file that cannot be read is reported once) and sets the
    //! memories' default choices.
    void Load();
    //! The memory's curve goes into its entry's file one last time; the list is emptied.
    void Close();

    //! The curve of the memory shown, as the frame hands it (see CurveMode).
    void SetCurve(CEdTouchCurveData* curve, int mode);
    //! Demo mode began: the user's entries leave the list.
    void RemoveUserCurves();

    // Choosing.
    //! Makes `index` the memory's choice: the previous entry's file gets the memory's curve, the
    //! memory takes the entry's, and the send is scheduled.
    void Choose(int index);
    //! Chooses `tile` unless it is chosen already; false when it could not be chosen.
    bool ChooseTile(int tile);
    //! A click on a tile (-1: none). A click on the chosen editable tile renames it after the
    //! delay, unless the click closed a rename.
    void ClickTile(int tile, bool closedRename);
    //! A double click on a tile: chooses it and opens the editor for an editable one.
    void DoubleClickTile(int tile);
    //! An arrow key: moves the choice in columns of three (ignored while the page scrolls).
    void MoveKey(CEdCurveLibrary::Move move);
    //! The arrow's release: sends when the arrow moved the choice, also mid-scroll.
    void MoveKeyReleased();

    // Commands of the screen.
    void New();
    void Duplicate();
    void Edit();
    void Delete();
    void Rename();

    // Pages of tiles.
    void ScrollToPage(int page);
    void NextPage();
    void PreviousPage();
    void LastPage();
    int CurrentPage() const { return m_scrollOffset / kPageWidth; }
    int PageCount() const;
    //! How far the strip of tiles is scrolled, in pixels.
    int ScrollOffset() const { return m_scrollOffset; }
    bool IsScrolling() const { return m_scrollTimer.isActive(); }

    // Renaming the chosen entry.
    void BeginRename();
    //! Applies the typed name (an empty one keeps the old); false when no rename was open.
    bool EndRename();
    //! Drops the typed name without applying, sending or saving anything.
    void CancelRename();
    //! The text of the name field as it changes.
    void SetTypedName(const QString& name);
    bool IsRenaming() const { return m_rename.has_value(); }
    //! The entry being renamed, -1 when none.
    int RenameIndex() const { return m_rename ? m_rename->index : -1; }

    // Writing.
    //! Stores the memory's curve into its chosen entry's file when the entry is editable.
    bool SaveCurrentCurve();
    //! The name and what differs from the last table surely sent; false when a send failed.
    bool SendCurve();
    const CEdTouchCurveData::Table& LastSent() const { return m_lastSent; }

    // Hearing the curve chosen before (A/B). The instrument is on the memory shown while held.
    //! Starts sending the other curve; false when there is none that differs, or not ready.
    bool BeginCompare();
    //! Sends the chosen curve back; nothing when no compare is held.
    void EndCompare();
    //! Ends a held compare without sending, for a caller that must send into the compare's
    //! memory itself (the player chose another memory on the instrument): that memory and the
    //! messages that bring its curve back.
    std::optional<std::pair<int, std::vector<CEdSysExMessage>>> DetachCompare();
    //! The instrument went while held: its curve is brought back after the next dump shows it.
    void LoseCompare();
    //! A return the last dump showed to be needed: the memory and its messages.
    std::optional<std::pair<int, std::vector<CEdSysExMessage>>> TakeCompareReturn();
    bool IsComparing() const { return m_compare.IsHeld(); }
    bool CanCompare() const { return m_compare.HasOther(); }
    QString CompareOtherName() const { return m_compare.OtherName(); }

    // Curves to and from files elsewhere (EdCurveExchange.h). Each reports a failure with a
    //! message naming the file and the reason; false then.
    //! Every file becomes a new entry (never overwriting a file of the library), or, when one
    //! of them is refused, none does.
    bool Import(const QStringList& paths);
    //! The chosen entry's curve: CSV for a path ending in .csv, else the .tcv record.
    bool ExportChosen(const QString& path);
    //! Every editable entry's file into `folder`, under its own file name.
    bool ExportAll(const QString& folder);
    //! The messages of the three above (EdCurveExchangeText.h's order); null texts keep the
    //! default.
    void SetExchangeMessageTexts(const QStringList& texts);

    const CEdCurveLibrary& Library() const { return m_library; }
    //! The current memory's choice; -1 for none.
    int GetChoice() const;
    int GetChoice(int memory) const { return m_library.GetChoice(memory); }
    bool IsEditable(int index) const;
    //! Another entry may be made (New, Duplicate).
    bool CanAddEntry() const { return m_library.GetCount() < CEdCurveLibrary::kMaxCreatedEntries; }
    CEdTouchCurveData* Curve() const { return m_curve; }
    bool DemoMode() const;

    // The timers by the ids above. FireTimer runs the expiry of a running timer at once, as its
    // interval would; tests drive time with it.
    bool IsTimerRunning(int id) const;
    void FireTimer(int id);

signals:
    //! The choice, a tile's name or the scroll position changed: the strip and its page dots.
    void tilesChanged();
    //! Entries were added or removed, or the memory's curve was handed: the whole screen.
    void listChanged();
    //! What New, Duplicate, Edit and Delete can do.
    void commandsChanged();
    void nextPageShown(bool shown);
    void previousPageShown(bool shown);
    //! A rename of entry `index` began, with `name` to edit.
    void renameStarted(int index, const QString& name);
    //! The rename ended (applied or dropped): the name field goes.
    void renameEnded();
    //! The chosen curve is to be edited.
    void editorRequested();
    //! A compare began or ended, or the curve it would play changed.
    void compareChanged();
    //! The shown memory's choice is another entry now (-1: none); once per change.
    void choiceChanged(int index);
    //! Entry `index` took the typed name.
    void entryRenamed(int index);

private:
    struct RenameState
    {
        int index = -1;
        QString typed;
    };

    int CurrentMemory() const;
    //! Emits choiceChanged when the choice differs from the one last reported.
    void ReportChoice();
    bool EnsureReady() const;
    const QTimer* TimerOf(int id) const;
    void OnTimer(int id);
    void StepScroll();
    void StopScrolling();
    void StartSendTimer();
    bool SendName();
    void ApplyLibraryCurve(const CEdTouchCurveData* source);
    void FindOrCreateChoice();
    bool ChoiceLosesCurve(int choice, int mode) const;
    //! The chosen entry of the memory whose curve is held: true when a file was written.
    bool SaveChosenEntry();
    bool SaveEntry(int index);
    int NewEntryKind() const;
    //! Appends `curve` as a new entry and chooses it; false (reported) when its file failed.
    bool AppendAndChoose(std::unique_ptr<CEdTouchCurveData> curve);
    void ReportFileError(const std::exception& error) const;
    QString FileErrorText(const std::exception& error) const;
    void ReportSkippedFiles() const;

    IEdCurveChooserHost& m_host;
    CEdCurveLibrary m_library;
    CEdTouchCurveData* m_curve = nullptr;
    // The user memory m_curve belongs to.
    int m_curveMemory = 0;
    int m_scrollOffset = 0;
    int m_scrollTarget = 0;
    CEdTouchCurveData::Table m_lastSent;
    std::optional<RenameState> m_rename;
    // Known while no frame can be asked: while the window closes the frame is gone already.
    mutable int m_memory = 0;
    mutable bool m_demoMode = false;
    // An arrow moved the choice; its release schedules the send even during the page scroll.
    bool m_keyMovePending = false;
    CEdCurveCompare m_compare;
    QStringList m_exchangeTexts;
    int m_reportedChoice = -1;
    QTimer m_scrollTimer;
    QTimer m_renameTimer;
    QTimer m_sendTimer;
};
