#pragma once

#include "EdSysExMessage.h"
#include "EdTouchCurveData.h"

#include <QString>

#include <optional>
#include <vector>

// Hearing the curve chosen before the present one while a key or button is held. Only the
// points that differ go to the instrument, there and back; the memory's curve, its name and
// the library are never touched, so whatever ends the compare, the memory's chosen curve is
// what the instrument is to hold.
class CEdCurveCompare
{
public:
    //! The other curve: the one chosen before the present choice.
    void SetOther(const CEdTouchCurveData& curve);
    void ForgetOther();
    bool HasOther() const { return m_other.has_value(); }
    QString OtherName() const { return m_otherName; }

    bool IsHeld() const { return m_heldMemory >= 0; }
    //! The memory whose instrument curve the compare changed; -1 when not held.
    int HeldMemory() const { return m_heldMemory; }

    //! Sends the other curve's differences from what the instrument holds (`lastSent`, which
    //! then names the other). False, and nothing held, without another curve that differs.
    bool Press(IEdSysExSender& sender, int memory, CEdTouchCurveData::Table& lastSent);
    //! The messages that bring the chosen curve back, and ends the hold; `lastSent` names the
    //! chosen curve as if they had been sent (the caller sends them).
    std::vector<CEdSysExMessage> Release(const CEdTouchCurveData& chosen, CEdTouchCurveData::Table& lastSent);

    //! The instrument went while held: the memory keeps the other curve's points under the
    //! chosen name. Remembered, so the next dump of that memory can be recognised.
    void Lose(const CEdTouchCurveData& chosen);
    bool IsReturnPending() const { return m_pending.has_value(); }
    //! A dump brought `curve` for `memory`: when it is what the compare left there, its points
    //! become the chosen curve's again (true); the instrument is then to get them back.
    bool TakeReceived(int memory, CEdTouchCurveData& curve);
    //! After TakeReceived answered true: the memory and the messages that bring it back.
    std::optional<std::pair<int, std::vector<CEdSysExMessage>>> TakeReturn();

private:
    struct Pending
    {
        int memory = -1;
        QString name;
        CEdTouchCurveData::Table chosen{};
        CEdTouchCurveData::Table other{};
        bool found = false;
    };

    std::optional<CEdTouchCurveData::Table> m_other;
    QString m_otherName;
    int m_heldMemory = -1;
    CEdTouchCurveData::Table m_heldOther{};
    std::optional<Pending> m_pending;
};
