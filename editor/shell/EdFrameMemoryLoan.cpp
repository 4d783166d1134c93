/*
 * Lends the current user memory to the key calibration and later returns it. Lend records the
 * memory's curve and name, then sends a reset so the instrument plays a straight curve. GiveBack
 * sends the curve back as a difference from the default table, followed by the caller's restore
 * messages, into the lent memory. If that send cannot happen or fails, the return becomes pending:
 * the two dump callbacks compare what arrived and patch the document, and OnReady then sends what
 * is still missing. A pending return can be written to a file when the program ends and taken up
 * again at the next start.
 */
#include "EdFrameMemoryLoan.h"

#include "EdDeviceAccess.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdKeyOffset.h"
#include "EdLoanReturnFile.h"
#include "EdTouchCurveMessages.h"

#include <algorithm>
#include <utility>

CEdFrameMemoryLoan::CEdFrameMemoryLoan(CEdDocument& document, IEdDeviceAccess& device,
                                       std::function<int()> currentMemory)
    : m_document(document), m_device(device), m_currentMemory(std::move(currentMemory))
{}

// Refuses while already lent, while a return is pending, without a current-memory callback, or
// when the document has no memory at that index. The curve and its name are stored before anything
// is sent, so GiveBack can undo the reset. A curve already equal to DefaultTable needs no reset
// and counts as lent at once.
bool CEdFrameMemoryLoan::Lend()
{
    if (m_lent || m_pending || !m_currentMemory)
        return false;
    const int memory = m_currentMemory();
    CEdUserMemory* user = m_document.GetUserMemoryAt(memory);
    if (!user)
        return false;
    const CEdTouchCurveData* curve = user->GetTouchCurve();
    m_memory = memory;
    m_instrumentMemory = memory;
    m_curve = curve->Points();
    m_curveName = curve->GetName();
    m_lent = true;
    if (m_curve == CEdTouchCurveData::DefaultTable())
        return true;
    if (m_device.Send(EdMakeCurveResetMessage()))
        return true;
    // Whether the reset arrived is not known: the memory is given back as if it had.
    GiveBack({});
    return false;
}

// Rebuilds curve data from the stored table and asks for the messages that make up its difference
// from DefaultTable, that is, what turns the straightened curve back into the lent one.
std::vector<CEdSysExMessage> CEdFrameMemoryLoan::CurveBackMessages() const
{
    CEdTouchCurveData curve;
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve.SetPoint(in, m_curve[static_cast<std::size_t>(in)]);
    return EdCurveDifferenceMessages(curve, CEdTouchCurveData::DefaultTable());
}

bool CEdFrameMemoryLoan::SendToMemory(std::vector<CEdSysExMessage> messages, int instrumentMemory)
{
    if (messages.empty())
        return true;
    // For example, with memory 2 lent and the instrument on 4, the list becomes select 2, the
    // messages, select 4. The instrument therefore ends on the memory the player chose.
    if (instrumentMemory != m_memory) {
        messages.insert(messages.begin(), EdMakeUserMemorySelectMessage(m_memory));
        messages.push_back(EdMakeUserMemorySelectMessage(instrumentMemory));
    }
    // Every message goes, as an edit's do: the frame decides what a failure means.
    bool sent = true;
    for (const CEdSysExMessage& message : messages)
        sent = m_device.Send(message) && sent;
    return sent;
}

// Only the first call after Lend acts, because m_lent is cleared first. In demo mode the loan just
// ends. When the instrument is not ready or a send fails, the return is kept pending instead.
void CEdFrameMemoryLoan::GiveBack(const std::vector<CEdSysExMessage>& restore)
{
    if (!m_lent)
        return;
    m_lent = false;
    if (m_device.IsDemoMode())
        return;
    if (m_device.IsDeviceReady()) {
        std::vector<CEdSysExMessage> messages = CurveBackMessages();
        messages.insert(messages.end(), restore.begin(), restore.end());
        if (SendToMemory(std::move(messages), m_instrumentMemory))
            return;
    }
    KeepForLater();
}

// Takes the editor's current offsets, or 0 for each of the 88 keys when the document lacks the
// memory. Both Found states are reset so that OnReady waits for a fresh dump.
void CEdFrameMemoryLoan::KeepForLater()
{
    // What the memory is to hold is what the editor holds of it now.
    const CEdOffsetData* offsets =
        m_document.GetUserMemoryAt(m_memory) ? m_document.GetUserMemoryAt(m_memory)->GetOffsetData() : nullptr;
    for (int key = 0; key < static_cast<int>(m_offsets.size()); ++key)
        m_offsets[static_cast<std::size_t>(key)] = offsets ? offsets->GetOffset(static_cast<unsigned>(key)) : 0;
    m_pending = true;
    m_curveFound = Found::NotYet;
    m_offsetsFound = Found::NotYet;
}

void CEdFrameMemoryLoan::OnInstrumentChoseMemory(int memory)
{
    // Followed only while lent. GiveBack then reselects the memory the player moved to after
    // sending into the lent one.
    if (m_lent)
        m_instrumentMemory = memory;
}

void CEdFrameMemoryLoan::OnDumpCurveStored(int memory)
{
    CEdUserMemory* user = m_document.GetUserMemoryAt(memory);
    if (!m_pending || memory != m_memory || !user)
        return;
    CEdTouchCurveData* curve = user->GetTouchCurve();
    // The curve counts as untouched when it is the straight default, meaning the reset arrived but
    // the return did not, or already the lent curve, meaning the return arrived. Other points or
    // another name mean the player changed it, so the document is left alone and the result is
    // Keep.
    const bool asLeft = curve->Points() == CEdTouchCurveData::DefaultTable() || curve->Points() == m_curve;
    if (!asLeft || curve->GetName() != m_curveName) {
        m_curveFound = Found::Keep;
        return;
    }
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve->SetPoint(in, m_curve[static_cast<std::size_t>(in)]);
    m_curveFound = Found::Restore;
}

void CEdFrameMemoryLoan::OnDumpMemoryStored(int memory)
{
    CEdUserMemory* user = m_document.GetUserMemoryAt(memory);
    if (!m_pending || memory != m_memory || !user)
        return;
    CEdOffsetData* offsets = user->GetOffsetData();
    // Every key as the loan left it (0) or as it is to be (a return that partly arrived).
    for (int key = 0; key < static_cast<int>(m_offsets.size()); ++key) {
        const int found = offsets->GetOffset(static_cast<unsigned>(key));
        // Suppose key 10 is to hold 5. Finding 0 or 5 passes. Finding 3 means the player changed
        // it, and the whole offset set is kept as found.
        if (found != 0 && found != m_offsets[static_cast<std::size_t>(key)]) {
            m_offsetsFound = Found::Keep;
            return;
        }
    }
    // The check passed, so the document takes the offsets the memory is to hold.
    for (int key = 0; key < static_cast<int>(m_offsets.size()); ++key)
        offsets->SetOffset(static_cast<unsigned>(key), m_offsets[static_cast<std::size_t>(key)]);
    m_offsetsFound = Found::Restore;
}

void CEdFrameMemoryLoan::OnReady(int instrumentMemory)
{
    // Ready before the dump reached the memory: that cannot be; wait for one that does.
    if (!m_pending || m_curveFound == Found::NotYet || m_offsetsFound == Found::NotYet)
        return;
    // Parts marked Keep add nothing. If both are Keep the list is empty, SendToMemory returns
    // true, and the return ends without sending anything.
    std::vector<CEdSysExMessage> messages;
    if (m_curveFound == Found::Restore)
        messages = CurveBackMessages();
    if (m_offsetsFound == Found::Restore) {
        for (int key = 0; key < static_cast<int>(m_offsets.size()); ++key) {
            // A key whose target is 0 passed the check only if 0 was found, so it needs no
            // message.
            if (const int offset = m_offsets[static_cast<std::size_t>(key)]; offset != 0)
                messages.push_back(EdMakeKeyOffsetMessage(key, offset));
        }
    }
    if (SendToMemory(std::move(messages), instrumentMemory)) {
        EndReturn();
        return;
    }
    // Lost again on the way: the next synchronisation shows what arrived.
    m_curveFound = Found::NotYet;
    m_offsetsFound = Found::NotYet;
}

// The saved file is removed only when this return came from it. std::exchange also clears the
// flag.
void CEdFrameMemoryLoan::EndReturn()
{
    m_pending = false;
    if (std::exchange(m_resumed, false))
        EdRemoveLoanReturnFile();
}

// Ignored while lent or pending, or when no file was loaded. The saved values fill the same fields
// Lend and KeepForLater fill, and the return then waits for the next dump and ready just as a
// return kept in this run would.
void CEdFrameMemoryLoan::ResumeSavedReturn()
{
    if (m_lent || m_pending)
        return;
    const std::optional<CEdLoanReturn> saved = EdLoadLoanReturnFile();
    if (!saved)
        return;
    m_memory = saved->memory;
    m_instrumentMemory = saved->memory;
    m_curve = saved->curve;
    m_curveName = saved->curveName;
    m_offsets = saved->offsets;
    m_pending = true;
    m_resumed = true;
    m_curveFound = Found::NotYet;
    m_offsetsFound = Found::NotYet;
}

// Ends any loan without sending anything. Returns an empty text when no return is pending.
// m_resumed is cleared so that EndReturn in this run cannot remove the file just written.
QString CEdFrameMemoryLoan::SaveForNextRun()
{
    m_lent = false;
    if (!m_pending)
        return {};
    CEdLoanReturn saved;
    saved.memory = m_memory;
    saved.curve = m_curve;
    saved.curveName = m_curveName;
    saved.offsets = m_offsets;
    // From here the return is the file's.
    m_pending = false;
    m_resumed = false;
    return EdSaveLoanReturnFile(saved);
}
