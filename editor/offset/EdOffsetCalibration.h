#pragma once

#include "EdKeyCalibration.h"

#include <QObject>

#include <cstdint>
#include <functional>

class CEdOffsetEditState;
class IEdDeviceAccess;
class IEdMemoryLoan;

// The offset screen's calibration mode without a window: evening out the keyboard by playing.
// Starting borrows the current memory (IEdMemoryLoan: straight curve) and sends offset 0 for
// every key, so each note-on the instrument sends is a key's raw answer to the player's touch.
// Apply writes the proposed offsets as one undo step of the offset editing; every other way out
// gives the instrument back exactly what it held. Not two ways out: the loan is given back once.
class CEdOffsetCalibration : public QObject
{
    Q_OBJECT

public:
    using DeviceSource = std::function<IEdDeviceAccess*()>;
    using LoanSource = std::function<IEdMemoryLoan*()>;

    //! The editing whose data is measured and changed; both sources are looked up at each use.
    CEdOffsetCalibration(CEdOffsetEditState& editing, DeviceSource device, LoanSource loan, QObject* parent = nullptr);
    ~CEdOffsetCalibration() override;

    bool IsActive() const { return m_active; }
    //! Asks the instrument (EnsureDeviceReady), sends what the memory had still to send, borrows
    //! the memory and zeroes its offsets. False, with the instrument as it was, when the
    //! instrument is not ready, a drag is under way, or the loan or a send failed.
    bool Start();
    //! Gives back what was there; nothing changes in the memory.
    void Cancel();
    //! Start when off, Cancel when on.
    void Toggle();
    //! Asks the instrument, gives back the curve and the offsets Apply leaves, and writes the
    //! proposals as one undo step (sent 300 ms later, changed keys only). False when the
    //! instrument refused; the mode then stays on, unless asking ended it.
    bool Apply();

    //! A short message from the instrument: each note-on is a sample of its key.
    void OnDeviceNote(std::uint32_t packed);
    //! A click on a key: it becomes the reference; a click on the reference (or a key not
    //! played) goes back to the median of all keys.
    void ChooseReference(int key);
    //! A right click on an untrusted key: it is applied, or left out again.
    void ToggleIncluded(int key);

    const CEdKeyCalibration& Measurement() const { return m_measurement; }
    //! The key played last, -1 before the first note.
    int GetLastKey() const { return m_lastKey; }
    //! The offsets Apply would write, for every key.
    EdKeyValues PreviewOffsets() const { return m_measurement.AppliedOffsets(); }

signals:
    void activeChanged(bool active);
    //! A sample, the reference or an inclusion changed what is shown.
    void changed();

private:
    IEdDeviceAccess* Device() const;
    IEdMemoryLoan* Loan() const;
    void End(const std::vector<CEdSysExMessage>& restore);

    CEdOffsetEditState& m_editing;
    DeviceSource m_device;
    LoanSource m_loan;
    CEdKeyCalibration m_measurement;
    bool m_active = false;
    int m_lastKey = -1;
};
