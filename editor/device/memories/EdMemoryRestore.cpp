/*
 * Sends backup sections to the instrument through IEdMemoryRestoreHost and checks that they took.
 * EdRestoreMemories sends each section's messages in order and confirms after each memory that the
 * instrument answers. It then selects currentMemory again, resynchronises, and compares each
 * restored memory with what the instrument reports. EdCopyMemory and EdLoadMemoryInto build one
 * section for a chosen target and go the same way. In demo mode only the editor's memories are
 * overwritten. Each outcome becomes a CEdRestoreResult worded by EdRestoreResultText.
 */
#include "EdMemoryRestore.h"

#include "EdDeviceMessages.h"
#include "EdRestoreResultText.h"

namespace {
// The memories of the first count sections, in file order.
std::vector<int> Memories(const std::vector<CEdMemorySection>& sections, std::size_t count)
{
    std::vector<int> memories;
    for (std::size_t i = 0; i < count; ++i)
        memories.push_back(sections[i].memory);
    return memories;
}

CEdRestoreResult Worded(CEdRestoreResult result)
{
    result.message = EdRestoreResultText(result);
    return result;
}

// Builds the result when sending stopped at section reached. It names that section's memory and
// lists those before it as written, so stopping at the third section lists the first two.
CEdRestoreResult Stopped(const std::vector<CEdMemorySection>& sections, std::size_t reached)
{
    CEdRestoreResult result;
    result.status = CEdRestoreResult::Status::NoAnswer;
    result.memory = sections[reached].memory;
    result.memories = Memories(sections, reached);
    return Worded(std::move(result));
}

void SelectBack(IEdMemoryRestoreHost& host, int currentMemory)
{
    auto select = EdMakeUserMemorySelectMessage(currentMemory);
    // A failure here should not bring up a reconnect. Send's result is ignored because the
    // restore's outcome is already decided.
    select.reconnectOnError = false;
    host.Send(select);
}
} // namespace

CEdRestoreResult EdRestoreMemories(IEdMemoryRestoreHost& host, const std::vector<CEdMemorySection>& sections,
                                   int currentMemory)
{
    CEdRestoreResult all;
    all.memories = Memories(sections, sections.size());
    if (host.IsDemoMode()) {
        // A memory the host cannot give is skipped without error.
        for (const auto& section : sections) {
            if (CEdUserMemory* memory = host.GetUserMemory(section.memory))
                EdCopyUserMemory(*section.content, *memory);
        }
        all.inEditorOnly = true;
        return Worded(std::move(all));
    }

    for (std::size_t i = 0; i < sections.size(); ++i) {
        bool sent = true;
        for (const auto& message : sections[i].messages) {
            if (!host.Send(message)) {
                sent = false;
                break;
            }
        }
        // A memory counts as written only once the instrument answers after it. A failed send or
        // no answer stops before the next section.
        if (!sent || !host.ConfirmAlive()) {
            SelectBack(host, currentMemory);
            return Stopped(sections, i);
        }
    }
    SelectBack(host, currentMemory);

    // The synchronisation refills the editor's memories with the instrument's values, and the
    // comparison below reads those.
    if (!host.Resynchronise()) {
        all.status = CEdRestoreResult::Status::SyncFailed;
        return Worded(std::move(all));
    }
    // Stops at the first memory that differs. A memory the host cannot give counts as differing,
    // with "not reported".
    for (const auto& section : sections) {
        CEdUserMemory* reported = host.GetUserMemory(section.memory);
        const QString difference =
            reported ? EdDescribeMemoryDifference(*section.content, *reported) : QStringLiteral("not reported");
        if (!difference.isEmpty()) {
            CEdRestoreResult differs;
            differs.status = CEdRestoreResult::Status::Differs;
            differs.memory = section.memory;
            differs.detail = difference;
            return Worded(std::move(differs));
        }
    }
    return Worded(std::move(all));
}

namespace {
CEdRestoreResult NoSuchMemory(int memory)
{
    CEdRestoreResult refused;
    refused.status = CEdRestoreResult::Status::Refused;
    refused.memory = memory;
    return Worded(std::move(refused));
}
} // namespace

CEdRestoreResult EdCopyMemory(IEdMemoryRestoreHost& host, int from, int to, int currentMemory)
{
    CEdUserMemory* source = host.GetUserMemory(from);
    // Both memories must exist in the editor, or the restore is refused with memory to.
    if (!source || !host.GetUserMemory(to))
        return NoSuchMemory(to);
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(to, *source));
    return EdRestoreMemories(host, sections, currentMemory);
}

CEdRestoreResult EdLoadMemoryInto(IEdMemoryRestoreHost& host, const CEdMemorySection& section, int target,
                                  int currentMemory)
{
    // The section's own memory number is ignored; its content is rebuilt into messages for target.
    if (!host.GetUserMemory(target) || !section.content)
        return NoSuchMemory(target);
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(target, *section.content));
    return EdRestoreMemories(host, sections, currentMemory);
}
