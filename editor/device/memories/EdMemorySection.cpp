/*
 * Builds and compares user memories. EdMakeMemorySection turns a memory into the ordered messages
 * that write it to a target and keeps a copy as the section's content. EdCopyUserMemory copies it
 * field by field. EdDescribeMemoryDifference compares in message order and names the first
 * difference. A backup's Reader holds each file to exactly the messages made here, so changing
 * them changes which files are accepted.
 */
#include "EdMemorySection.h"

#include "EdDeviceMessages.h"
#include "EdKeyOffset.h"
#include "EdMidiSettingMessages.h"
#include "EdTouchCurveMessages.h"

namespace {
constexpr unsigned kKeyCount = 88;

void Append(std::vector<CEdSysExMessage>& messages, CEdSysExMessage message)
{
    // A failed send is the restore's to report once it has stopped; a connect dialog in the
    // middle of it would only stand in the way.
    message.reconnectOnError = false;
    messages.push_back(std::move(message));
}

// Switches compare as on or off only, so any two non-zero values count as equal.
bool On(int value)
{
    return value != 0;
}
} // namespace

// Every message passes through Append. The content is a separate copy, so later edits to source
// leave the section unchanged.
CEdMemorySection EdMakeMemorySection(int target, CEdUserMemory& source)
{
    CEdMemorySection section;
    section.memory = target;
    auto& messages = section.messages;
    Append(messages, EdMakeUserMemorySelectMessage(target));
    const CEdTouchCurveData& curve = *source.GetTouchCurve();
    Append(messages, EdMakeCurveNameMessage(curve.GetName()));
    for (auto& message : EdMakeCurveBulkTransfer(curve.Points()))
        Append(messages, std::move(message));
    for (unsigned key = 0; key < kKeyCount; ++key)
        Append(messages, EdMakeKeyOffsetMessage(static_cast<int>(key), source.GetOffsetData()->GetOffset(key)));
    const CEdMidiSettingData& settings = *source.GetMidiSettingData();
    Append(messages, EdMakeTransmitChannelMessage(settings));
    Append(messages, EdMakePedalCCMessage(settings, EdPedal::Left));
    Append(messages, EdMakePedalCCMessage(settings, EdPedal::Center));
    Append(messages, EdMakePedalCCMessage(settings, EdPedal::Right));
    Append(messages, EdMakeOutputSettingMessage(settings));

    section.content = std::make_unique<CEdUserMemory>();
    EdCopyUserMemory(source, *section.content);
    return section;
}

void EdCopyUserMemory(CEdUserMemory& from, CEdUserMemory& to)
{
    const CEdTouchCurveData& fromCurve = *from.GetTouchCurve();
    CEdTouchCurveData& toCurve = *to.GetTouchCurve();
    toCurve.SetName(fromCurve.GetName());
    // The reserved value is copied even though no message writes it.
    toCurve.SetReserved(fromCurve.GetReserved());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        toCurve.SetPoint(in, fromCurve.GetPoint(in));
    for (unsigned key = 0; key < kKeyCount; ++key)
        to.GetOffsetData()->SetOffset(key, from.GetOffsetData()->GetOffset(key));
    const CEdMidiSettingData& a = *from.GetMidiSettingData();
    CEdMidiSettingData& b = *to.GetMidiSettingData();
    b.SetChannel(a.GetChannel());
    b.SetLeftPedalCC(a.GetLeftPedalCC());
    b.SetCenterPedalCC(a.GetCenterPedalCC());
    b.SetRightPedalCC(a.GetRightPedalCC());
    b.SetKeyboardToMidiOut(a.GetKeyboardToMidiOut());
    b.SetMidiInToMidiOut(a.GetMidiInToMidiOut());
    b.SetPcToMidiOut(a.GetPcToMidiOut());
    b.SetKeyboardToUsbMidiOut(a.GetKeyboardToUsbMidiOut());
    b.SetMidiInToUsbMidiOut(a.GetMidiInToUsbMidiOut());
}

QString EdDescribeMemoryDifference(CEdUserMemory& expected, CEdUserMemory& reported)
{
    const CEdTouchCurveData& e = *expected.GetTouchCurve();
    const CEdTouchCurveData& r = *reported.GetTouchCurve();
    // Only the first 38 characters are compared, since the dump carries no more. Names that differ
    // only from character 39 on count as equal.
    if (e.GetName().left(kEdReportedNameCharacters) != r.GetName().left(kEdReportedNameCharacters))
        return QStringLiteral("curve name \"%1\" instead of \"%2\"").arg(r.GetName(), e.GetName());
    // Reports the first differing curve entry by its IN index.
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in) {
        if (e.GetPoint(in) != r.GetPoint(in))
            return QStringLiteral("curve point at IN %1").arg(in);
    }
    for (unsigned key = 0; key < kKeyCount; ++key) {
        if (expected.GetOffsetData()->GetOffset(key) != reported.GetOffsetData()->GetOffset(key))
            return QStringLiteral("offset of key %1").arg(EdKeyName(static_cast<int>(key)));
    }
    const CEdMidiSettingData& a = *expected.GetMidiSettingData();
    const CEdMidiSettingData& b = *reported.GetMidiSettingData();
    if (a.GetChannel() != b.GetChannel())
        return QStringLiteral("transmit channel");
    if (a.GetLeftPedalCC() != b.GetLeftPedalCC() || a.GetCenterPedalCC() != b.GetCenterPedalCC() ||
        a.GetRightPedalCC() != b.GetRightPedalCC())
        return QStringLiteral("pedal controller numbers");
    if (On(a.GetKeyboardToMidiOut()) != On(b.GetKeyboardToMidiOut()) ||
        On(a.GetMidiInToMidiOut()) != On(b.GetMidiInToMidiOut()) || On(a.GetPcToMidiOut()) != On(b.GetPcToMidiOut()) ||
        On(a.GetKeyboardToUsbMidiOut()) != On(b.GetKeyboardToUsbMidiOut()) ||
        On(a.GetMidiInToUsbMidiOut()) != On(b.GetMidiInToUsbMidiOut()))
        return QStringLiteral("output routing");
    return {};
}
