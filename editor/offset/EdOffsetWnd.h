#pragma once

#include "EdOffsetCalibration.h"
#include "EdOffsetCalibrationPainter.h"
#include "EdOffsetEditState.h"
#include "EdOffsetGraphPainter.h"
#include "EdOffsetPlotGeometry.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class CEdImgButton;
class CEdImgPicture;
class CEdOffsetData;
class CEdOffsetGraph;
class QKeyEvent;
class QMenu;

// The screen on which the 88 key offsets of the current user memory are edited: a bar graph over
// the keyboard, edited with the mouse, the arrow keys or keys played on the instrument. The
// editing itself is CEdOffsetEditState's; the window draws it and hands it the input. The data
// belongs to the user memory. Its calibration mode (CEdOffsetCalibration, drawn and routed in
// EdOffsetWndCalibration.cpp) proposes offsets from the player's own touch.
class CEdOffsetWnd : public QWidget
{
    Q_OBJECT

public:
    // The main frame's commands that the context menu offers.
    enum Command { CmdUndo = 32011, CmdRedo = 32012, CmdReset = 32015, CmdCalibrate = 32017 };
    enum Text {
        TextCaption,
        TextKey,
        TextOffset,
        TextUndo,
        TextRedo,
        TextReset,
        TextCalibrate,
        TextApply,
        TextCalibrationPrompt,
        TextCalibrationProgress,
        TextCalibrationDetails,
        TextCalibrationHint,
        TextCount
    };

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
    virtual QString GetKeyName(int key) const;
    virtual void SetData(CEdOffsetData* offsetData);
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual void OnUndo();
    virtual void OnRedo();
    virtual void OnReset();
    virtual void SendChangedKeys();
    //! A short message from the instrument: status in bits 0-7, note 8-15, velocity 16-23.
    virtual void OnDeviceNote(std::uint32_t packed);
    //! The texts in Text's order; missing (null) entries keep their text.
    virtual void SetTexts(const QStringList& texts);
    static QStringList DefaultTexts();

    //! The calibration button and Ctrl+E: the mode on, or off without applying.
    virtual void OnCalibrate();
    //! Ends the mode without applying (the frame's ways out); nothing when it is off.
    virtual void CancelCalibration();
    //! The Apply button and Enter in the mode.
    virtual bool ApplyCalibration();
    bool IsCalibrating() const { return m_calibration.IsActive(); }
    CEdOffsetCalibration& Calibration() { return m_calibration; }
    const CEdOffsetCalibration& Calibration() const { return m_calibration; }
    //! What the mode draws, from the measurement and the texts.
    EdCalibrationView GetCalibrationView() const;

    //! The popup of a right click, its actions carrying the commands CmdUndo/CmdRedo/CmdReset and
    //! CmdCalibrate.
    std::unique_ptr<QMenu> CreateContextMenu();
    //! Runs a command the context menu returned, as the main frame does for screen 1.
    void OnCommand(int command);

    CEdOffsetEditState& State() { return m_state; }
    const CEdOffsetEditState& State() const { return m_state; }
    CEdOffsetPlotGeometry GetPlotGeometry() const;
    QPoint GetEditPositionOrigin() const;
    int GetCursorKey() const { return m_state.GetCursorKey(); }
    QString GetText(Text text) const { return m_texts.value(text); }
    const QStringList& GetTexts() const { return m_texts; }
    //! The selection as assistive technology reads it ("Key A#5, Offset +3" with the panel's
    //! labels, or the first and last of several keys); empty without a selection.
    QString GetValueText() const;
    //! The offset of the one selected key, as the graph's value; none for several keys.
    std::optional<int> GetGraphValue() const;
    CEdOffsetGraph* GetGraph() const { return m_graph; }
    CEdImgButton* GetUndoButton() const { return m_undoButton; }
    CEdImgButton* GetRedoButton() const { return m_redoButton; }
    CEdImgButton* GetResetButton() const { return m_resetButton; }
    CEdImgButton* GetCalibrateButton() const { return m_calibrateButton; }
    CEdImgButton* GetApplyButton() const { return m_applyButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<EdKeyHit> HitAt(QPoint point) const;
    void EnsureBackdrop();
    void ApplyTexts();
    void UpdateValueText();
    // The calibration mode's share of the window (EdOffsetWndCalibration.cpp).
    void OnCalibrationActive(bool active);
    bool CalibrationKeyDown(QKeyEvent* event);
    void CalibrationPress(QMouseEvent* event);
    void DrawCalibration(QPainter& painter, const CEdOffsetPlotGeometry& plot);
    QString CalibrationValueText() const;

    CEdOffsetEditState m_state;
    CEdOffsetCalibration m_calibration;
    CEdOffsetGraph* m_graph = nullptr;
    CEdImgButton* m_undoButton = nullptr;
    CEdImgButton* m_redoButton = nullptr;
    CEdImgButton* m_resetButton = nullptr;
    CEdImgButton* m_calibrateButton = nullptr;
    CEdImgButton* m_applyButton = nullptr;
    CEdImgPicture* m_separator = nullptr;
    CEdImgPicture* m_stripEnd = nullptr;
    CEdImgPicture* m_panel = nullptr;

    // Where the pointer was last seen, for the crosshair.
    QPoint m_mouse;
    QStringList m_texts;
    CEdOffsetGraphPainter m_painter;
};
