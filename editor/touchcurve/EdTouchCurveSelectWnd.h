#pragma once

#include "EdCurveLibrary.h"
#include "EdImg.h"
#include "EdNameEdit.h"
#include "EdTouchCurveData.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class CEdImgButton;
class CEdImgPicture;
class IEdFrameServices;
class QMenu;

// Screen 0: the library of touch curves as tiles, three columns of three to a page. Choosing a
// tile makes it the current user memory's curve and writes it into the instrument 300 ms after
// the last change; editable entries (the user's, or the demo's in demo mode) keep their file in
// step with the memory's curve.
class CEdTouchCurveSelectWnd : public QWidget
{
    Q_OBJECT

public:
    enum TimerId { kScrollTimer = 1024, kRenameTimer = 1034, kSendTimer = 1044 };
    // SetCurve modes: created, screen shown, memory switched, curve received from the instrument.
    enum CurveMode { kCreated = 0, kShown = 1, kMemorySwitched = 2, kReceived = 3 };
    enum Text { kTextNew, kTextDuplicate, kTextEdit, kTextDelete, kTextNext, kTextRename, kTextCount };

    static constexpr int kPageWidth = 450;
    static constexpr int kTilesPerPage = 9;
    static constexpr int kStripLeft = 45;
    static constexpr int kStripRight = 495;
    static constexpr int kStripTop = 50;

    explicit CEdTouchCurveSelectWnd(QWidget* parent = nullptr);
    ~CEdTouchCurveSelectWnd() override;

    virtual void DrawHook(QPainter&) {}
    virtual void DrawBackground(QPainter& painter);
    virtual void DrawTiles(QPainter& painter);
    virtual void DrawPageDots(QPainter& painter);
    virtual void DrawSidePanels(QPainter& painter);
    virtual void InvalidateTiles();
    virtual void UpdateNewDuplicateButtons();
    virtual void EnableNewButton(bool enable);
    virtual void EnableDuplicateButton(bool enable);
    // -1 for no entry.
    virtual void UpdateEditDeleteButtons(int kind);
    virtual void EnableDeleteButton(bool enable);
    virtual void EnableEditButton(bool enable);
    virtual void ClearList();
    virtual void RemoveUserCurves();
    virtual void SetCurve(CEdTouchCurveData* curve, int mode);
    virtual void ApplyLibraryCurve(const CEdTouchCurveData* source);
    virtual CEdTouchCurveInfo* GetSelectedEntry() const;
    virtual void BeginRename();
    virtual void EndRename();
    virtual void BuildList();
    // Stores the memory's curve into the chosen entry's file when the entry is editable.
    virtual void SaveCurrentCurve();
    virtual void ResetSelections();
    virtual void ScrollToPage(int page);
    virtual void StopScrolling();
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual int GetCurrentPage() const;
    virtual int GetPageCount() const;
    virtual void OnNew();
    virtual void OnDuplicate();
    virtual void OnEdit();
    virtual void OnDelete();
    virtual void OnNextPage();
    virtual void OnPreviousPage();
    virtual void GoToLastPage();
    virtual void OnRename();
    virtual bool SendPoint(int in, int oldIn);
    virtual bool SendCurve();
    virtual bool SendName();
    virtual void SetTexts(const QStringList& texts);
    virtual int GetCount() const;
    virtual CEdTouchCurveData* GetCurveAt(int index) const;

    // What the window shows and has chosen, for the frame and for tests.
    const CEdCurveLibrary& Library() const { return m_library; }
    int GetChoice() const;
    //! The chosen entry as assistive technology reads it: "Name (3/12)"; empty without one.
    QString GetValueText() const;
    int GetChoice(int memory) const { return m_library.GetChoice(memory); }
    bool IsEditable(int index) const;
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetHoveredTile() const { return m_hovered; }
    bool IsRenaming() const { return m_renameEdit != nullptr; }
    CEdNameEdit* GetRenameEdit() const { return m_renameEdit; }
    QString GetText(int index) const { return m_texts.value(index); }
    const QStringList& GetTexts() const { return m_texts; }
    CEdTouchCurveData* GetCurve() const { return m_curve; }
    const CEdTouchCurveData::Table& GetLastSent() const { return m_lastSent; }

    // Tile i's rectangle at the present scroll offset, and the tile at a point (-1 for none).
    QRect GetTileRect(int index) const;
    int TileAt(const QPoint& point) const;
    QRect GetPageDotRect(int page) const;

    // The window's timers by the ids above. FireTimer runs the expiry of a running timer at once,
    // as its interval would; tests drive time with it.
    bool IsTimerRunning(int id) const;
    void FireTimer(int id);

    // The context menu for a right click that hit `tile` (-1: empty space); the caller owns it.
    std::unique_ptr<QMenu> MakeContextMenu(int tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    virtual void OnTimer(int id);

private:
    IEdFrameServices* Frame() const;
    int CurrentMemory() const;
    bool DemoMode() const;
    bool EnsureReady() const;
    QTimer* TimerOf(int id) const;
    void Layout();
    void UpdateTooltips();
    void UpdateDescription();
    // Makes `index` the current memory's choice: the previous entry's file gets the memory's
    // curve, the memory takes the entry's, and the send is scheduled.
    void Choose(int index);
    void StartSendTimer();
    void MoveChoice(CEdCurveLibrary::Move move);
    // Finds the entry equal to the memory's curve, or makes one; the choice becomes it.
    void FindOrCreateChoice();
    // The chosen entry cannot stand for the memory's curve any more (see SetCurve).
    bool ChoiceLosesCurve(int choice, int mode) const;
    // Removes the name field without applying, sending or saving anything.
    void CancelRename();
    // SaveCurrentCurve's work: true when a file was written; a file error is reported.
    bool SaveChosenEntry();
    bool SaveEntry(int index);
    int NewEntryKind() const;
    void ReportFileError(const std::exception& error) const;
    void ReportSkippedFiles() const;
    void UpdateHover(const QPoint& point);
    void StepScroll();
    bool IsScrolling() const;

    CEdCurveLibrary m_library;
    CEdTouchCurveData* m_curve = nullptr;
    // The user memory m_curve belongs to.
    int m_curveMemory = 0;
    int m_hovered = -1;
    int m_scrollOffset = 0;
    int m_scrollTarget = 0;
    CEdTouchCurveData::Table m_lastSent;
    QPointer<CEdNameEdit> m_renameEdit;
    // The entry being renamed: the frame may switch the memory before the rename ends.
    int m_renameIndex = -1;
    QStringList m_texts;
    // Known while no frame can be asked: during destruction the frame is already gone.
    mutable int m_memory = 0;
    mutable bool m_demoMode = false;
    // An arrow moved the choice; its release schedules the send even during the page scroll.
    bool m_keyMovePending = false;

    CEdImgButton* m_newButton = nullptr;
    CEdImgButton* m_duplicateButton = nullptr;
    CEdImgButton* m_editButton = nullptr;
    CEdImgButton* m_deleteButton = nullptr;
    CEdImgButton* m_nextPageButton = nullptr;
    CEdImgPicture* m_separators[3] = {};
    CEdImg m_readOnlyMarker;

    QTimer* m_scrollTimer = nullptr;
    QTimer* m_renameTimer = nullptr;
    QTimer* m_sendTimer = nullptr;
};
