#pragma once

#include "EdMemoryLoan.h"
#include "EdTouchCurveData.h"

#include <QString>

#include <array>
#include <functional>

class CEdDocument;
class IEdDeviceAccess;

// The frame's side of lending the current user memory to the key calibration. It straightens
// the memory's curve on the instrument and, when the loan ends, brings back the curve and what
// the calibration changed, also into a memory the player has left on the instrument meanwhile.
//
// An instrument that cannot be written at the end (gone, or dumping on its own) holds the
// straight curve and zero offsets in that memory; the synchronisation that follows would carry
// them into the editor. The loan then keeps the return: as the dump stores the memory, a curve
// that is still the straight line under the memory's name, and offsets each still 0 (or
// already back), are replaced by the editor's own (before the screens see them, so the curve library finds the
// memory's curve, not a new straight one), and once the instrument is ready they are sent. What
// the instrument shows changed since is the player's and is left alone. A return still waiting
// when the program ends is saved, and the next run's loan waits for it in the same way.
class CEdFrameMemoryLoan : public IEdMemoryLoan
{
public:
    //! currentMemory: the frame's current user memory, the one the instrument is on.
    CEdFrameMemoryLoan(CEdDocument& document, IEdDeviceAccess& device, std::function<int()> currentMemory);

    bool Lend() override;
    bool IsLent() const override { return m_lent; }
    void GiveBack(const std::vector<CEdSysExMessage>& restore) override;

    //! The player chose a memory on the instrument.
    void OnInstrumentChoseMemory(int memory);
    //! A dump stored the memory's curve (block 3), and then the whole memory.
    void OnDumpCurveStored(int memory);
    void OnDumpMemoryStored(int memory);
    //! A synchronisation made the instrument ready; it is on `instrumentMemory`.
    void OnReady(int instrumentMemory);

    //! A return waits for the instrument's next synchronisation.
    bool IsReturnPending() const { return m_pending; }
    //! The memory lent, or whose return is pending; -1 for none.
    int GetMemory() const { return m_lent || m_pending ? m_memory : -1; }
    //! The program starts: a return the last run saved waits again.
    void ResumeSavedReturn();
    //! The program ends: a pending return is saved for the next run. An empty text, else why
    //! it could not be saved.
    QString SaveForNextRun();

private:
    enum class Found { NotYet, Restore, Keep };

    // Sends into m_memory, choosing it for the messages when the instrument is on another one.
    bool SendToMemory(std::vector<CEdSysExMessage> messages, int instrumentMemory);
    std::vector<CEdSysExMessage> CurveBackMessages() const;
    void KeepForLater();
    void EndReturn();

    CEdDocument& m_document;
    IEdDeviceAccess& m_device;
    std::function<int()> m_currentMemory;
    bool m_lent = false;
    bool m_pending = false;
    int m_memory = -1;
    int m_instrumentMemory = -1;
    // The memory's curve when it was lent.
    CEdTouchCurveData::Table m_curve{};
    QString m_curveName;
    // A pending return: the offsets the memory is to hold, and what the dump showed.
    std::array<int, 88> m_offsets{};
    Found m_curveFound = Found::NotYet;
    Found m_offsetsFound = Found::NotYet;
    // The pending return came from the last run's file.
    bool m_resumed = false;
};
