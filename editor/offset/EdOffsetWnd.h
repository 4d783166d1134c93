#pragma once

#include "EdOffsetGraphPainter.h"
#include "EdOffsetPlotGeometry.h"

#include <QBasicTimer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class CEdImgButton;
class CEdImgPicture;
class CEdOffsetData;
class CEdOffsetGraph;
class QKeyEvent;
class QMenu;

// The screen on which the 88 key offsets of the current user memory are edited: a bar graph over
// the keyboard, edited with the mouse, the arrow keys or keys played on the instrument. Changed
// keys reach the instrument 300 ms after the last edit. The data belongs to the user memory.
class CEdOffsetWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 88;
    static constexpr int kDefaultKey = 48; // A4
    static constexpr int kReleaseTimerId = 1031;
    static constexpr int kSendTimerId = 1032;
    static constexpr int kSendDelayMs = 300;
    static constexpr int kReleasePeriodMs = 2;
    // The main frame's commands that the context menu offers.
    enum Command { CmdUndo = 32011, CmdRedo = 32012, CmdReset = 32015 };
    enum Text { TextCaption, TextKey, TextOffset, TextUndo, TextRedo, TextReset, TextCount };

    explicit CEdOffsetWnd(QWidget* parent = nullptr);
    ~CEdOffsetWnd() override;

    virtual void DrawBackground(QPainter& painter);
    virtual void DrawEditPosition(QPainter& painter);
    virtual void DrawGraph(QPainter& painter);
    virtual void DrawCursor(QPainter& painter, const CEdOffsetPlotGeometry& plot);
    virtual void DrawHeldKeys(QPainter& painter, const CEdOffsetPlotGeometry& plot);
    virtual void DrawBars(QPainter& painter, const CEdOffsetPlotGeometry& plot);
    virtual void InvalidateEditArea();
    virtual void InvalidateKeys(const EdKeyValues& flags);
    virtual void InvalidateEditPosition();
    virtual void InvalidateGraph();
    virtual void EnableUndoButton(bool enable);
    virtual void EnableRedoButton(bool enable);
    virtual bool HitTest(int x, int y, int* key, int* value) const;
    virtual void RefreshDisplay();
    virtual void ResetSelection();
    virtual QString GetKeyName(int key) const;
    virtual void SetData(CEdOffsetData* offsetData);
    virtual int GetKeyCount() const;
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual void OnUndo();
    virtual void OnRedo();
    virtual void OnReset();
    virtual void SendChangedKeys();
    virtual void SendKeyOffset(int key);
    //! A short message from the instrument: status in bits 0-7, note 8-15, velocity 16-23.
    virtual void OnDeviceNote(std::uint32_t packed);
    virtual void StartSendTimer();
    virtual void StartReleaseTimer();
    virtual void StopReleaseTimer();
    //! Caption, "Key", "Offset", "Undo", "Redo", "Reset"; missing entries keep their text.
    virtual void SetTexts(const QStringList& texts);

    //! One tick of window timer kSendTimerId or kReleaseTimerId, as the platform timer delivers it.
    void OnTimer(int timerId);
    bool IsTimerRunning(int timerId) const;
    //! The popup of a right click, its actions carrying the commands CmdUndo/CmdRedo/CmdReset.
    std::unique_ptr<QMenu> CreateContextMenu();
    //! Runs a command the context menu returned, as the main frame does for screen 1.
    void OnCommand(int command);

    CEdOffsetData* GetData() const { return m_data; }
    const CEdOffsetData& GetLastSent() const { return *m_lastSent; }
    CEdOffsetPlotGeometry GetPlotGeometry() const;
    QPoint GetEditPositionOrigin() const;
    bool IsSelected(int key) const { return Flag(m_selected, key); }
    int GetWorkingValue(int key) const { return Flag(m_workingValue, key); }
    int GetDisplayValue(int key) const { return Flag(m_display, key); }
    bool IsHeld(int key) const { return Flag(m_held, key); }
    bool IsInGroup(int key) const { return Flag(m_group, key); }
    int GetSelectedCount() const;
    int GetAnchorKey() const { return m_anchorKey; }
    int GetCursorKey() const { return m_cursorKey; }
    int GetHoverKey() const { return m_hoverKey; }
    int GetHoverValue() const { return m_hoverValue; }
    bool IsDragging() const { return m_dragging; }
    QString GetText(Text text) const { return m_texts.value(text); }
    const QStringList& GetTexts() const { return m_texts; }
    //! The selection as assistive technology reads it ("Key A#5, Offset +3" with the panel's
    //! labels, or the first and last of several keys); empty without a selection.
    QString GetValueText() const;
    CEdOffsetGraph* GetGraph() const { return m_graph; }
    CEdImgButton* GetUndoButton() const { return m_undoButton; }
    CEdImgButton* GetRedoButton() const { return m_redoButton; }
    CEdImgButton* GetResetButton() const { return m_resetButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static int Flag(const EdKeyValues& values, int key);
    int OffsetOf(int key) const;
    bool EnsureDeviceReady();
    void ClearSelection();
    void SelectAlone(int key, int workingValue);
    bool HasGroup() const;
    void MoveGroup(int value);
    void SetLine(int fromKey, int fromValue, int toKey, int toValue);
    void OnLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnMouseMove(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnLeftButtonUp(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnReleaseTick();
    void EnsureBackdrop();
    void ApplyTexts();
    void UpdateValueText();

    CEdOffsetGraph* m_graph = nullptr;
    CEdImgButton* m_undoButton = nullptr;
    CEdImgButton* m_redoButton = nullptr;
    CEdImgButton* m_resetButton = nullptr;
    CEdImgPicture* m_separator = nullptr;
    CEdImgPicture* m_stripEnd = nullptr;
    CEdImgPicture* m_panel = nullptr;

    CEdOffsetData* m_data = nullptr;
    std::unique_ptr<CEdOffsetData> m_lastSent;
    EdKeyValues m_display{};
    EdKeyValues m_selected{};
    EdKeyValues m_workingValue{};
    int m_anchorKey = kDefaultKey;
    int m_cursorKey = kDefaultKey;
    int m_hoverKey = -1;
    int m_hoverValue = -1;
    QPoint m_mouse;
    bool m_dragging = false;
    EdKeyValues m_group{};
    EdKeyValues m_groupStart{};
    int m_groupReference = 0;
    EdKeyValues m_held{};
    bool m_arrowEditActive = false;
    QBasicTimer m_releaseTimer;
    int m_releaseCounter = 0;
    EdKeyValues m_savedSelected{};
    EdKeyValues m_savedWorkingValue{};
    QBasicTimer m_sendTimer;
    QStringList m_texts;
    CEdOffsetGraphPainter m_painter;
};
