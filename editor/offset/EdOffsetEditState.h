#pragma once

#include "EdKeyValues.h"

#include <QBasicTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CEdOffsetData;
class IEdDeviceAccess;

// A point of the plot: key 0-87 and value -127...127.
struct EdKeyHit
{
    int key = 0;
    int value = 0;
};

// The offset screen's editing without a window: the selection (clicks, drags, the arrow keys and
// keys played on the instrument), held keys dragged together as a group, the undo steps edits
// take, and which keys are written into the instrument when. The window hands it input as plain
// calls and repaints on its signals; a point off the plot arrives as no hit.
//
// Every edit first asks the instrument (EnsureDeviceReady) and happens only on true; the changed
// keys go out kSendDelayMs after the last edit, one key offset message each, in ascending order.
class CEdOffsetEditState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 88;
    static constexpr int kDefaultKey = 48; // A4
    static constexpr int kReleaseTimerId = 1031;
    static constexpr int kSendTimerId = 1032;
    static constexpr int kSendDelayMs = 300;
    static constexpr int kReleasePeriodMs = 2;
    enum class Arrow { Left, Right, Up, Down };

    //! Where edits are asked for and sent: looked up at each use; null refuses every edit.
    using DeviceSource = std::function<IEdDeviceAccess*()>;

    explicit CEdOffsetEditState(DeviceSource device, QObject* parent = nullptr);
    ~CEdOffsetEditState() override;

    //! The memory's offsets (not owned), taken as what the instrument holds. Emits nothing: the
    //! caller repaints. The selection stays, with the new offsets as working values.
    void SetData(CEdOffsetData* data);
    CEdOffsetData* GetData() const { return m_data; }
    const CEdOffsetData& GetLastSent() const { return *m_lastSent; }

    //! Left button down; false when the instrument refused the edit (nothing changed).
    bool Press(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers);
    void Move(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers);
    void Release(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers);

    //! Ctrl+A: every key, no instrument asked.
    void SelectAll();
    //! One press of an arrow key (auto-repeats included); Ctrl steps 12 keys or 10 values.
    void StepArrow(Arrow arrow, Qt::KeyboardModifiers modifiers);
    //! The release of Enter or an arrow: the step's undo snapshot closes, sending is due.
    void EndArrowStep();

    void Undo();
    void Redo();
    //! All offsets 0, the selection back to A4 alone.
    void Reset();
    //! Every key to the given offset as one undo step, sent as edits are (kSendDelayMs after,
    //! the changed keys only); the caller has asked the instrument. No step and nothing sent
    //! when nothing changes; false then.
    bool SetOffsets(const EdKeyValues& offsets);

    //! Sends every key that differs from what was last sent, now. A failed send is not repeated.
    void SendChangedKeys();
    //! A short message from the instrument: status in bits 0-7, note 8-15, velocity 16-23.
    void OnDeviceNote(std::uint32_t packed);

    //! One tick of kSendTimerId or kReleaseTimerId, as the timer delivers it.
    void OnTimer(int timerId);
    bool IsTimerRunning(int timerId) const;

    //! A4 alone, nothing held, grouped or hovered; offsets untouched.
    void ResetSelection();
    //! The shown values from the data.
    void RefreshDisplay();

    int GetKeyCount() const { return kKeyCount; }
    bool IsSelected(int key) const { return At(m_selected, key) != 0; }
    int GetWorkingValue(int key) const { return At(m_workingValue, key); }
    int GetDisplayValue(int key) const { return At(m_display, key); }
    bool IsHeld(int key) const { return At(m_held, key) != 0; }
    bool IsInGroup(int key) const { return At(m_group, key) != 0; }
    int GetSelectedCount() const;
    //! The key selected alone, or -1.
    int GetSingleSelectedKey() const;
    int GetAnchorKey() const { return m_anchorKey; }
    int GetCursorKey() const { return m_cursorKey; }
    //! Key and value under the pointer at its last move; -1 when it was off the plot.
    int GetHoverKey() const { return m_hoverKey; }
    int GetHoverValue() const { return m_hoverValue; }
    bool IsDragging() const { return m_dragging; }
    bool IsUndoOffered() const { return m_undoOffered; }
    bool IsRedoOffered() const { return m_redoOffered; }

    const EdKeyValues& Display() const { return m_display; }
    const EdKeyValues& Selected() const { return m_selected; }
    const EdKeyValues& WorkingValues() const { return m_workingValue; }
    const EdKeyValues& Held() const { return m_held; }
    const EdKeyValues& Group() const { return m_group; }

signals:
    //! The flagged keys' bars, marks or selection changed, and with them the read-out.
    void keysChanged(const EdKeyValues& keys);
    //! Anything the graph and the read-out show may have changed (offsets, selection, hover).
    void changed();
    //! Whether Undo and Redo are offered (buttons, menu). Not the history itself: the offer
    //! carries over when another memory's data is handed over.
    void undoOfferedChanged(bool offered);
    void redoOfferedChanged(bool offered);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    static int At(const EdKeyValues& values, int key);
    static bool IsValid(const std::optional<EdKeyHit>& hit);
    IEdDeviceAccess* Device() const;
    bool EnsureDeviceReady();
    int OffsetOf(int key) const;
    void SetUndoOffered(bool offered);
    void SetRedoOffered(bool offered);
    void ClearSelection();
    void SelectAlone(int key, int workingValue);
    void RefreshWorkingValues();
    bool HasGroup() const;
    void MoveGroup(int value);
    void SetLine(int fromKey, int fromValue, int toKey, int toValue);
    void SendKeyOffset(int key);
    void StartSendTimer();
    void StartReleaseTimer();
    void OnReleaseTick();

    DeviceSource m_device;
    CEdOffsetData* m_data = nullptr;
    std::unique_ptr<CEdOffsetData> m_lastSent;
    EdKeyValues m_display{};
    EdKeyValues m_selected{};
    EdKeyValues m_workingValue{};
    int m_anchorKey = kDefaultKey;
    int m_cursorKey = kDefaultKey;
    int m_hoverKey = -1;
    int m_hoverValue = -1;
    bool m_dragging = false;
    EdKeyValues m_group{};
    EdKeyValues m_groupStart{};
    int m_groupReference = 0;
    EdKeyValues m_held{};
    bool m_arrowEditActive = false;
    bool m_undoOffered = false;
    bool m_redoOffered = false;
    QBasicTimer m_sendTimer;
    QBasicTimer m_releaseTimer;
    int m_releaseCounter = 0;
    EdKeyValues m_savedSelected{};
    EdKeyValues m_savedWorkingValue{};
};
