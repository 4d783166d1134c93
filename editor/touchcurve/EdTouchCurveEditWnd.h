#pragma once

#include "EdCurveGraphPainter.h"
#include "EdCurveLearnSession.h"
#include "EdCurveMaths.h"
#include "EdImg.h"
#include "EdTouchCurveData.h"

#include <QBasicTimer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CEdImgButton;
class CEdImgPicture;
class CEdImgText;
class CEdNameEdit;
class CEdTouchCurveGraph;
class IEdFrameServices;
class IEdSysExSender;
class QKeyEvent;
class QMenu;

// The full-window touch curve editor (screen 3): the current memory's curve as a graph of
// control points, edited with the mouse, the keyboard or by learning from notes played on the
// instrument. Every change is written into the instrument at once through the frame. The curve
// and its history belong to the user memory.
class CEdTouchCurveEditWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLearnTimerId = 1030;
    static constexpr int kHighlightTimerId = 1031;
    static constexpr int kTimerPeriodMs = 100;
    static constexpr int kMaxNameLength = 40;
    static constexpr int kHitRadius = 2;
    enum Control {
        IdGraph = 2099,
        IdPlot = 2098,
        IdName = 2094,
        IdDeletePoint = 2016,
        IdUndo = 2017,
        IdRedo = 2018,
        IdRename = 2019,
        IdBack = 2020,
        IdReset = 2021,
        IdLearn = 2022,
        IdPositionPanel = 2077
    };
    // The main frame's commands, which its menu, keys and this window's context menu send.
    enum Command {
        CmdDeletePoint = 32010,
        CmdUndo = 32011,
        CmdRedo = 32012,
        CmdRename = 32013,
        CmdBack = 32014,
        CmdReset = 32015,
        CmdLearn = 32016
    };
    enum Text {
        TextEditPosition,
        TextInVelocity,
        TextOutVelocity,
        TextUndo,
        TextRedo,
        TextReset,
        TextDeletePoint,
        TextRename,
        TextBack,
        TextLearn,
        TextInvitation,
        TextWarning,
        TextLearning,
        TextCount
    };

    explicit CEdTouchCurveEditWnd(QWidget* parent = nullptr);
    ~CEdTouchCurveEditWnd() override;

    static const QStringList& DefaultTexts();

    virtual void DrawBackground(QPainter& painter);
    virtual void DrawPositionPanel(QPainter& painter);
    virtual void DrawGraph(QPainter& painter);
    virtual void DrawCursor(QPainter& painter);
    virtual void DrawLearningOverlay(QPainter& painter);
    virtual void DrawVelocityHighlight(QPainter& painter);
    virtual void DrawCurve(QPainter& painter);
    virtual void RedrawAll();
    virtual void InvalidatePositionPanel();
    virtual void InvalidateGraph();
    virtual void InvalidateOverlay();
    virtual void EnableUndoButton(bool enable);
    virtual void EnableRedoButton(bool enable);
    virtual void SetLearnButton(bool pressed);
    virtual void SetDeleteButton(bool pressed);
    //! The grid position under a window pixel; false outside the plot's bands.
    virtual bool PixelToGrid(int x, int y, int* in, int* out) const;
    //! The curve's point within `radius` of (in, out), the lowest IN first.
    virtual bool HitTest(int in, int out, int* hitIn, int* hitOut, int radius) const;
    virtual void RefreshDisplayTable();
    virtual void SetCurve(CEdTouchCurveData* curve);
    //! What the frame calls when it hands this screen the current memory's curve.
    virtual void SetData(CEdTouchCurveData* curve);
    virtual void BeginRename();
    virtual void EndRename();
    virtual void StopLearning();
    virtual void StartLearning();
    virtual void DeleteModeOff();
    virtual void DeleteModeOn();
    //! Keys the frame forwards while this screen is shown (not those typed into the name field).
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual void SelectMiddlePoint();
    virtual void SendPoint(int in, int oldIn);
    virtual void SendCurveDifferences(bool againstRedo);
    virtual void SendResetMessage();
    virtual void SendName();
    //! A note-on or note-off from the instrument: status in bits 0-7, note 8-15, velocity 16-23.
    virtual void OnMidiNote(std::uint32_t packed);
    virtual void ComputeLearnedCurve();
    virtual void StartLearnCountdown();
    virtual void StopLearnCountdown();
    virtual void StartVelocityHighlight();
    virtual void StopVelocityHighlight();
    virtual bool IsLearning() const;
    //! The 13 texts in order; missing entries keep their text.
    virtual void SetTexts(const QStringList& texts);

    //! One tick of window timer kLearnTimerId or kHighlightTimerId, as the platform delivers it.
    void OnTimer(int timerId);
    bool IsTimerRunning(int timerId) const;
    //! The milliseconds of a monotonic clock; learning measures its silence and highlight on it.
    void SetClock(std::function<std::int64_t()> clock);
    //! The popup of a right click; each action carries its frame command in data().
    std::unique_ptr<QMenu> CreateContextMenu();
    //! Runs a frame command, as the main frame does for this screen.
    void OnCommand(int command);

    CEdTouchCurveData* GetData() const { return m_curve; }
    const QStringList& GetTexts() const { return m_texts; }
    const CEdTouchCurveData::Table& GetDisplayTable() const { return m_display; }
    EdGraphRect GetPlotRect() const;
    //! The window pixel at which a grid position is drawn (and hit).
    QPoint PixelOf(int in, int out) const;
    QPoint GetPositionPanelOrigin() const;
    EdGridPoint GetSelected() const { return m_selected; }
    //! The selected point as assistive technology reads it: "2/5: IN Velocity 64, OUT ..."
    //! with the labels of the position panel; empty without a selection.
    QString GetValueText() const;
    CEdTouchCurveGraph* GetGraph() const { return m_graph; }
    EdGridPoint GetOrigin() const { return m_origin; }
    EdGridPoint GetMouse() const { return m_mouse; }
    int GetHoverIn() const { return m_hoverIn; }
    bool IsDragging() const { return m_dragging; }
    bool IsDeleteMode() const { return m_deleteMode; }
    bool IsKeyEdit() const { return m_keyEdit; }
    const CEdCurveLearnSession& GetLearnSession() const { return m_learn; }
    CEdNameEdit* GetNameEdit() const { return m_nameEdit; }
    CEdImgText* GetNameText() const { return m_nameText; }
    CEdImgButton* GetButton(Control id) const;

public slots:
    // The frame's commands on this screen.
    void OnDeletePoint();
    void OnUndo();
    void OnRedo();
    void OnF2();
    void OnClose();
    void OnReset();
    void OnLearn();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool EnsureDeviceReady();
    IEdSysExSender& Sender();
    std::int64_t Now() const;
    int Entry(int in) const;
    bool HasInnerPoint() const;
    //! The nearest point below `in` (the end point at 0 at least).
    EdGridPoint PointBelow(int in) const;
    //! Removes an inner point as a delete does: history, message, selection, delete mode.
    void DeleteInnerPoint(int in);
    void ApplyLearnActions(const EdLearnActions& actions);
    void BeginCommand(bool stopsLearning);
    void OnLeftButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLeftButtonUp(QPoint point);
    void SendKeyEdit();
    void EnsureBackdrop();
    void PaintRect(const QRect& rect);
    void ApplyTexts();
    void UpdateValueText();
    void LayoutControls();

    CEdTouchCurveGraph* m_graph = nullptr;
    CEdImgText* m_nameText = nullptr;
    CEdImgButton* m_renameButton = nullptr;
    CEdImgButton* m_deleteButton = nullptr;
    CEdImgButton* m_undoButton = nullptr;
    CEdImgButton* m_redoButton = nullptr;
    CEdImgButton* m_backButton = nullptr;
    CEdImgButton* m_resetButton = nullptr;
    CEdImgButton* m_learnButton = nullptr;
    CEdImgPicture* m_separators[6] = {};
    CEdImgPicture* m_panel = nullptr;
    CEdNameEdit* m_nameEdit = nullptr;

    CEdTouchCurveData* m_curve = nullptr;
    CEdTouchCurveData::Table m_display{};
    EdGridPoint m_selected;
    EdGridPoint m_origin;
    EdGridPoint m_mouse;
    QPoint m_mousePixel{-1, -1};
    int m_hoverIn = -1;
    bool m_dragging = false;
    bool m_deleteMode = false;
    bool m_keyEdit = false;
    // The last Tab or Shift+Tab moved the selection, so the focus stays on the graph.
    bool m_tabStepped = false;
    // The table when the key edit began: what the instrument holds until the key goes up.
    CEdTouchCurveData::Table m_keyEditStart{};

    CEdCurveLearnSession m_learn;
    QBasicTimer m_learnTimer;
    QBasicTimer m_highlightTimer;
    std::function<std::int64_t()> m_clock;

    QStringList m_texts;
    CEdImg m_learnCard;
    CEdCurveGraphPainter m_painter;
};
