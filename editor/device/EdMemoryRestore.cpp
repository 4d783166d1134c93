/*
 * Writes user memories to the instrument one section at a time, checks after each section that the
 * instrument still answers, selects the player's memory again, then reads everything back and
 * compares it with what was sent. Demo mode only copies into the editor's memories. Copy and
 * load-into each build a single section and run the same restore. Every path ends in a
 * CEdRestoreResult whose message numbers memories from 1.
 */
#include "EdMemoryRestore.h"

#include "EdDeviceMessages.h"

#include <QStringList>

namespace {
// Takes the first count sections and numbers their memories from 1, so memories 0 and 2 give "1,
// 3".
QString MemoryList(const std::vector<CEdMemorySection>& sections, std::size_t count)
{
    QStringList numbers;
    for (std::size_t i = 0; i < count; ++i)
        numbers << QString::number(sections[i].memory + 1);
    return numbers.join(QStringLiteral(", "));
}

// reached is the index of the failing section, so the sections before it are the ones fully sent
// and answered: failing on the third of memories 0, 1 and 4 reports memory 5 and lists "1, 2".
CEdRestoreResult Stopped(const std::vector<CEdMemorySection>& sections, std::size_t reached)
{
    CEdRestoreResult result{CEdRestoreResult::Status::NoAnswer, sections[reached].memory, {}};
    result.message = QStringLiteral("The QJX1 stopped answering at memory %1").arg(result.memory + 1);
    result.message += reached == 0
                          ? QStringLiteral("; no memory was restored.")
                          : QStringLiteral("; memories restored before it: %1.").arg(MemoryList(sections, reached));
    return result;
}

void SelectBack(IEdMemoryRestoreHost& host, int currentMemory)
{
    auto select = EdMakeUserMemorySelectMessage(currentMemory);
    select.reconnectOnError = false;
    // The send result is ignored, because the outcome of the restore is already decided when this
    // runs.
    host.Send(select);
}
} // namespace

CEdRestoreResult EdRestoreMemories(IEdMemoryRestoreHost& host, const std::vector<CEdMemorySection>& sections,
                                   int currentMemory)
{
    // Nothing is sent in demo mode; a section whose memory the host lacks is skipped, yet the
    // message still lists it.
    if (host.IsDemoMode()) {
        for (const auto& section : sections) {
            if (CEdUserMemory* memory = host.GetUserMemory(section.memory))
                EdCopyUserMemory(*section.content, *memory);
        }
        return {CEdRestoreResult::Status::Restored, -1,
                QStringLiteral("Memories %1 restored in the editor (demo mode).")
                    .arg(MemoryList(sections, sections.size()))};
    }

    for (std::size_t i = 0; i < sections.size(); ++i) {
        bool sent = true;
        for (const auto& message : sections[i].messages) {
            if (!host.Send(message)) {
                sent = false;
                break;
            }
        }
        // A section counts only when all its messages went out and the instrument then answered.
        // On the first failure the memory is selected back and the remaining sections are not
        // sent.
        if (!sent || !host.ConfirmAlive()) {
            SelectBack(host, currentMemory);
            return Stopped(sections, i);
        }
    }
    // The same select goes out on success as on failure, before any read-back.
    SelectBack(host, currentMemory);

    // Read-back is a full synchronisation through the host; the comparison below reads the host's
    // memories after it.
    if (!host.Resynchronise()) {
        return {CEdRestoreResult::Status::SyncFailed, -1,
                QStringLiteral("Memories %1 were written, but the QJX1 could not be read back to check them.")
                    .arg(MemoryList(sections, sections.size()))};
    }
    // Stops at the first memory that differs or was not reported; an empty difference means the
    // memory matches.
    for (const auto& section : sections) {
        CEdUserMemory* reported = host.GetUserMemory(section.memory);
        const QString difference =
            reported ? EdDescribeMemoryDifference(*section.content, *reported) : QStringLiteral("not reported");
        if (!difference.isEmpty()) {
            return {CEdRestoreResult::Status::Differs, section.memory,
                    QStringLiteral("Memory %1 differs from the file after the restore: %2.")
                        .arg(section.memory + 1)
                        .arg(difference)};
        }
    }
    return {CEdRestoreResult::Status::Restored, -1,
            QStringLiteral("Memories %1 restored and checked.").arg(MemoryList(sections, sections.size()))};
}

CEdRestoreResult EdCopyMemory(IEdMemoryRestoreHost& host, int from, int to, int currentMemory)
{
    CEdUserMemory* source = host.GetUserMemory(from);
    // Both ends must exist. The source's contents become a section addressed to memory to, so a
    // copy is a one-section restore.
    if (!source || !host.GetUserMemory(to))
        return {CEdRestoreResult::Status::Refused, to, QStringLiteral("There is no such memory.")};
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(to, *source));
    return EdRestoreMemories(host, sections, currentMemory);
}

CEdRestoreResult EdLoadMemoryInto(IEdMemoryRestoreHost& host, const CEdMemorySection& section, int target,
                                  int currentMemory)
{
    if (!host.GetUserMemory(target) || !section.content)
        return {CEdRestoreResult::Status::Refused, target, QStringLiteral("There is no such memory.")};
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(target, *section.content));
    return EdRestoreMemories(host, sections, currentMemory);
}
