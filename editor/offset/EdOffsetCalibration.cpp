#include "EdOffsetCalibration.h"

#include "EdDeviceAccess.h"
#include "EdMemoryLoan.h"
#include "EdOffsetData.h"
#include "EdOffsetEditState.h"

CEdOffsetCalibration::CEdOffsetCalibration(CEdOffsetEditState& editing, DeviceSource device, LoanSource loan,
                                           QObject* parent)
    : QObject(parent), m_editing(editing), m_device(std::move(device)), m_loan(std::move(loan))
{}

CEdOffsetCalibration::~CEdOffsetCalibration() = default;

IEdDeviceAccess* CEdOffsetCalibration::Device() const
{
    return m_device ? m_device() : nullptr;
}

IEdMemoryLoan* CEdOffsetCalibration::Loan() const
{
    return m_loan ? m_loan() : nullptr;
}

bool CEdOffsetCalibration::Start()
{
    if (m_active)
        return true;
    // A drag would end on offsets the instrument no longer plays.
    if (m_editing.IsDragging())
        return false;
    IEdDeviceAccess* device = Device();
    IEdMemoryLoan* loan = Loan();
    if (!device || !loan || !device->EnsureDeviceReady())
        return false;
    // Asking may have run a synchronisation that handed over other data, or none.
    const CEdOffsetData* data = m_editing.GetData();
    if (!data)
        return false;
    // What the memory holds is on the instrument before it is measured and later restored.
    m_editing.SendChangedKeys();
    EdKeyValues before{};
    for (int key = 0; key < CEdKeyCalibration::kKeyCount; ++key)
        before[static_cast<std::size_t>(key)] = data->GetOffset(static_cast<unsigned>(key));
    m_measurement.Begin(before);
    m_lastKey = -1;
    if (!loan->Lend())
        return false;
    bool sent = true;
    for (const CEdSysExMessage& message : m_measurement.StartMessages())
        sent = device->Send(message) && sent;
    m_active = true;
    emit activeChanged(true);
    emit changed();
    if (!sent) {
        // The instrument went while it was being set up: it gets its memory back when it can.
        Cancel();
        return false;
    }
    return true;
}

void CEdOffsetCalibration::End(const std::vector<CEdSysExMessage>& restore)
{
    m_active = false;
    if (IEdMemoryLoan* loan = Loan())
        loan->GiveBack(restore);
    emit activeChanged(false);
    emit changed();
}

void CEdOffsetCalibration::Cancel()
{
    if (m_active)
        End(m_measurement.RestoreMessages());
}

void CEdOffsetCalibration::Toggle()
{
    if (m_active)
        Cancel();
    else
        Start();
}

bool CEdOffsetCalibration::Apply()
{
    if (!m_active)
        return false;
    IEdDeviceAccess* device = Device();
    if (!device || !device->EnsureDeviceReady() || !m_active || !m_editing.GetData())
        return false;
    const EdKeyValues applied = m_measurement.AppliedOffsets();
    // The edit first: should the instrument go before the loan is given back, what it gets back
    // later is the memory with the applied offsets.
    m_editing.SetOffsets(applied);
    End(m_measurement.RestoreMessages(applied));
    return true;
}

void CEdOffsetCalibration::OnDeviceNote(std::uint32_t packed)
{
    if (!m_active)
        return;
    const unsigned status = packed & 0xF0u;
    const int note = static_cast<int>((packed >> 8) & 0xFFu);
    const int velocity = static_cast<int>((packed >> 16) & 0xFFu);
    // A note-on of velocity 0 is a release.
    if (status != 0x90u || velocity == 0)
        return;
    const int key = note - CEdOffsetData::kFirstNote;
    if (!m_measurement.AddSample(key, velocity))
        return;
    m_lastKey = key;
    emit changed();
}

void CEdOffsetCalibration::ChooseReference(int key)
{
    if (!m_active)
        return;
    if (key == m_measurement.GetReferenceKey() || !m_measurement.SetReferenceKey(key))
        m_measurement.SetReferenceKey(-1);
    emit changed();
}

void CEdOffsetCalibration::ToggleIncluded(int key)
{
    if (!m_active)
        return;
    const auto result = m_measurement.Result(key);
    if (!result || result->trusted)
        return;
    m_measurement.SetIncluded(key, !m_measurement.IsIncluded(key));
    emit changed();
}
