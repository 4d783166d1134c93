#pragma once

#include "EdCurveGraphPainter.h"
#include "EdCurveLearnSession.h"
#include "EdCurveMaths.h"
#include "EdCurvePointEditor.h"
#include "EdImg.h"
#include "EdTouchCurveData.h"
#include "EdVelocityView.h"

#include <QBasicTimer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CEdImgButton;
class CEdImgPicture;
class CEdImgText;
class CEdNameEdit;
class CEdTouchCurveGraph;
class IEdDeviceAccess;
class IEdSysExSender;
class QKeyEvent;
class QMenu;

// The full-window touch curve editor (screen 3): the current memory's curve as a graph of
// control points, edited with the mouse, the keyboard or by learning from notes played on the
// instrument. Every change is written into the instrument at once through the frame. The curve
// and its history belong to the user memory. Selecting, dragging, keys and delete mode are the
// point editor's (CEdCurvePointEditor); the window turns the mouse and keys into its calls,
// paints what it holds, and runs the rename field and learning.
class CEdTouchCurveEditWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLearnTimerId = 1030;
    static constexpr int kHighlightTimerId = 1031;
    // Repaints of the live velocity view, at most one a period however fast notes come.
    static constexpr int kLiveTimerId = 1032;
    static constexpr int kLivePeriodMs = 40;
    static constexpr int kTimerPeriodMs = 100;
    static constexpr int kMaxNameLength = 40;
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

    //! What the frame calls when it hands this screen the current memory's curve.
    virtual void SetData(CEdTouchCurveData* curve);
    //! Opens the name field over the curve's name.
    virtual void BeginRename();
    //! Keys the frame forwards while this screen is shown (not those typed into the name field).
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    //! A note-on or note-off from the instrument: status in bits 0-7, note 8-15, velocity 16-23.
    virtual void OnMidiNote(std::uint32_t packed);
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

    CEdTouchCurveData* GetData() const { return m_points.Curve(); }
    const CEdCurvePointEditor& PointEditor() const { return m_points; }
    const QStringList& GetTexts() const { return m_texts; }
    EdGraphRect GetPlotRect() const;
    //! The window pixel at which a grid position is drawn (and hit).
    QPoint PixelOf(int in, int out) const;
    QPoint GetPositionPanelOrigin() const;
    EdGridPoint GetSelected() const { return m_points.Selected(); }
    //! The selected point as assistive technology reads it: "2/5: IN Velocity 64, OUT ..."
    //! with the labels of the position panel; empty without a selection.
    QString GetValueText() const;
    CEdTouchCurveGraph* GetGraph() const { return m_graph; }
    bool IsLearning() const { return m_learn.IsLearning(); }
    //! What the player played while not learning (Escape clears it).
    const CEdVelocityView& VelocityView() const { return m_velocity; }
    void ClearVelocityView();
    //! The live view's texts (CEdVelocityViewPainter::Text); null entries keep their default.
    void SetVelocityViewTexts(const QStringList& texts);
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
    IEdDeviceAccess* Device() const;
    bool EnsureDeviceReady();
    IEdSysExSender& Sender();
    //! The grid position under a window pixel; nullopt outside the plot's bands.
    std::optional<EdGridPoint> GridAt(QPoint pixel) const;
    void ConnectPointEditor();
    void BeginCommand(bool stopsLearning);
    void EndRename();
    void SendName();
    void EnableUndoButton(bool enable);
    void EnableRedoButton(bool enable);
    void SetLearnButton(bool pressed);
    void SetDeleteButton(bool pressed);
    void ApplyTexts();
    void UpdateValueText();
    void LayoutControls();

    // Learning (EdTouchCurveEditWndLearning.cpp).
    void StartLearning();
    void StopLearning();
    void ApplyLearnActions(const EdLearnActions& actions);
    void StartVelocityHighlight();
    void StopVelocityHighlight();
    std::int64_t Now() const;

    // Painting (EdTouchCurveEditWndPaint.cpp).
    void RedrawAll();
    void InvalidatePositionPanel();
    void InvalidateGraph();
    void EnsureBackdrop();
    void PaintRect(const QRect& rect);
    void DrawPositionPanel(QPainter& painter);
    void DrawGraph(QPainter& painter);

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

    CEdCurvePointEditor m_points;
    // The pointer in window pixels, for the crosshair; (-1, -1) when it left.
    QPoint m_mousePixel{-1, -1};

    CEdCurveLearnSession m_learn;
    QBasicTimer m_learnTimer;
    QBasicTimer m_highlightTimer;
    CEdVelocityView m_velocity;
    QBasicTimer m_liveTimer;
    QStringList m_velocityTexts;
    // Null: the steady clock.
    std::function<std::int64_t()> m_clock;

    QStringList m_texts;
    CEdImg m_learnCard;
    CEdCurveGraphPainter m_painter;
};
