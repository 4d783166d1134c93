#pragma once

#include "EdCurveMaths.h"
#include "EdTouchCurveData.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

class IEdDeviceAccess;
class IEdSysExSender;

// What a click and Enter do to the points: the Delete button up (Move) or down (Delete).
enum class EdPointTool { Move, Delete };

// What the user holds down that the curve waits on. A drag changes the curve at its release; a
// held arrow or Enter is one undo step and reaches the instrument when it goes up. A key pressed
// during a drag holds both.
enum class EdPointHold { None, Drag, Key, DragAndKey };

// The point editor's mode as one value.
struct EdPointEditState
{
    EdPointTool tool = EdPointTool::Move;
    EdPointHold hold = EdPointHold::None;

    bool IsDragging() const { return hold == EdPointHold::Drag || hold == EdPointHold::DragAndKey; }
    bool IsKeyHeld() const { return hold == EdPointHold::Key || hold == EdPointHold::DragAndKey; }
    bool operator==(const EdPointEditState&) const = default;
};

// The keys the points answer to, as the window reads them from the keyboard.
enum class EdPointKey {
    Left,
    Right,
    Up,
    Down,
    Enter,         // adds a point to the right; removes the selected one in delete mode
    ShiftEnter,    // adds a point to the left; removes the selected one in delete mode
    NextPoint,     // Tab
    PreviousPoint, // Shift+Tab
    Other          // any other key: it only ends a Tab step
};

//! What a key of the keyboard (a Qt::Key with its modifiers) means to the points.
EdPointKey EdPointKeyOf(int key, Qt::KeyboardModifiers modifiers);

// Editing the control points of a touch curve: selecting, dragging, keys, delete mode. It holds
// the curve being shown (owned by the user memory) and the table on screen, which differs from
// the curve during a drag. The window hands it the pointer in grid positions and the keys, and
// paints what it holds; each edit asks the instrument first (EnsureDeviceReady) and sends its
// point messages through the same device. Changes are reported by the signals, once per call.
class CEdCurvePointEditor : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHitRadius = 2;

    //! `device` is asked at every edit: null (no frame) edits nothing and sends nothing.
    explicit CEdCurvePointEditor(std::function<IEdDeviceAccess*()> device, QObject* parent = nullptr);

    //! Another memory's curve drops a held key unsent (the instrument shows that memory now);
    //! any curve drops a drag, selects its middle point and leaves delete mode.
    void SetCurve(CEdTouchCurveData* curve);
    CEdTouchCurveData* Curve() const { return m_curve; }

    //! The screen's table follows the curve again, after the curve changed elsewhere.
    void Refresh();
    void SelectMiddlePoint();
    //! The curve was reset to the straight line (by learning): the first point is selected.
    void ShowResetCurve();

    // Pointer, in grid positions (nullopt: off the plot's bands).
    //! Left button down; true when a drag began. In delete mode it removes the inner point hit.
    bool Press(std::optional<EdGridPoint> at);
    void Move(std::optional<EdGridPoint> at);
    //! Left button up: a drag puts its point where it was last shown and sends it.
    void Release(std::optional<EdGridPoint> at);
    //! The double click after a click: removes the inner point hit.
    void DoubleClick(std::optional<EdGridPoint> at);
    //! The pointer left the window; a drag keeps its position.
    void Leave();

    // Keys. Auto-repeat arrives as further KeyDowns; only the real release is a KeyUp.
    void KeyDown(EdPointKey key, bool control);
    void KeyUp(EdPointKey key);
    //! True once after a Tab or Shift+Tab that moved the selection: the focus stays on the graph.
    bool TakeTabStep() { return std::exchange(m_tabStep, false); }
    //! A held key's edit reaches the instrument now (something else is about to happen).
    void FinishKeyEdit();

    // Commands; false when nothing was done (no ready instrument, nothing to undo or redo).
    void ToggleDeleteMode();
    bool Undo();
    bool Redo();
    bool Reset();

    EdPointEditState State() const { return m_state; }
    bool IsDeleteMode() const { return m_state.tool == EdPointTool::Delete; }
    bool IsDragging() const { return m_state.IsDragging(); }
    const CEdTouchCurveData::Table& DisplayTable() const { return m_display; }
    EdGridPoint Selected() const { return m_selected; }
    //! Where the selected point was when the drag or key began (a point message's old IN).
    EdGridPoint Origin() const { return m_origin; }
    //! The grid position under the pointer; in < 0 when off the plot.
    EdGridPoint Pointer() const { return m_pointer; }
    int HoverIn() const { return m_hoverIn; }
    //! The selected point's number among the curve's points (from 1) and their count.
    std::pair<int, int> SelectedNumber() const;

signals:
    //! Before a key acts on the points: whatever else was going on (typing a name, learning)
    //! ends first, and may change the selection.
    void keyEditStarting();
    void stateChanged(EdPointEditState state);
    void selectionChanged(EdGridPoint selected);
    //! The table on screen, the hovered point or the pointer changed.
    void displayChanged();
    //! The curve's points, or which curve is shown, changed.
    void curveChanged();
    //! What the undo and redo buttons show after an edit.
    void historyChanged(bool canUndo, bool canRedo);

private:
    class CChangeReport;

    bool EnsureDeviceReady();
    IEdSysExSender& Sender();
    int Entry(int in) const;
    bool HasInnerPoint() const;
    EdGridPoint PointBelow(int in) const;
    std::optional<EdGridPoint> HitPoint(EdGridPoint at) const;
    void SetTool(EdPointTool tool);
    void SetDragging(bool dragging);
    void SetKeyHeld(bool held);
    void SelectFirstPoint();
    void DeleteInnerPoint(int in);
    void EditWithKey(EdPointKey key, bool control);
    void SendPoint(int in, int oldIn);
    void SendKeyEdit();

    std::function<IEdDeviceAccess*()> m_device;
    CEdTouchCurveData* m_curve = nullptr;
    CEdTouchCurveData::Table m_display{};
    EdPointEditState m_state;
    EdGridPoint m_selected;
    EdGridPoint m_origin;
    EdGridPoint m_pointer;
    int m_hoverIn = -1;
    bool m_tabStep = false;
    // The table when the key edit began: what the instrument holds until the key goes up.
    CEdTouchCurveData::Table m_keyEditStart{};
    // Nesting of public calls: the outermost reports what changed.
    int m_reportDepth = 0;
};
