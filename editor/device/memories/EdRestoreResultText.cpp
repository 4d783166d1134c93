/*
 * Turns a restore result into the one sentence shown for it. The default texts follow the order of
 * EdRestoreText::Position, and a caller's list can replace any of them entry by entry.
 * EdRestoreResultText picks an entry from the status, the demo-mode flag and whether more than one
 * memory is named, then fills %1 and %2.
 */
#include "EdRestoreResultText.h"

#include "EdMemoryRestore.h"

namespace {
// Memories are held from 0 and shown from 1, so {0, 2} becomes "1, 3".
QString MemoryList(const std::vector<int>& memories)
{
    QStringList numbers;
    for (int memory : memories)
        numbers << QString::number(memory + 1);
    return numbers.join(QStringLiteral(", "));
}
} // namespace

QStringList EdRestoreResultDefaultTexts()
{
    return {QStringLiteral("Memory %1 restored and checked"),
            QStringLiteral("Memories %1 restored and checked"),
            QStringLiteral("Memory %1 restored in the editor (demo mode)"),
            QStringLiteral("Memories %1 restored in the editor (demo mode)"),
            QStringLiteral("Memory %1 was written, but the QJX1 could not be read back to check it"),
            QStringLiteral("Memories %1 were written, but the QJX1 could not be read back to check them"),
            QStringLiteral("Memory %1 differs from the file after the restore: %2"),
            QStringLiteral("The QJX1 stopped answering at memory %1; no memory was restored"),
            QStringLiteral("The QJX1 stopped answering at memory %1; memories restored before it: %2"),
            QStringLiteral("There is no such memory")};
}

QString EdRestoreResultText(const CEdRestoreResult& result, const QStringList& texts)
{
    using namespace EdRestoreText;
    const QStringList defaults = EdRestoreResultDefaultTexts();
    const auto text = [&](Position position) {
        // QStringList::value gives a null string past the end, so a short list falls back to the
        // defaults; an empty but non-null entry is used as given.
        const QString given = texts.value(position);
        return given.isNull() ? defaults.value(position) : given;
    };
    // Zero or one memory takes the singular text.
    const bool many = result.memories.size() > 1;
    const QString list = MemoryList(result.memories);
    using Status = CEdRestoreResult::Status;
    switch (result.status) {
    case Status::Restored:
        if (result.inEditorOnly)
            return text(many ? kRestoredInEditorMany : kRestoredInEditor).arg(list);
        return text(many ? kRestoredMany : kRestored).arg(list);
    case Status::SyncFailed:
        return text(many ? kNotCheckedMany : kNotChecked).arg(list);
    case Status::Differs:
        // Differs names the single memory in result.memory, not the list, with the detail as %2.
        return text(kDiffers).arg(result.memory + 1).arg(result.detail);
    case Status::NoAnswer:
        if (result.memories.empty())
            return text(kStoppedBeforeAny).arg(result.memory + 1);
        return text(kStopped).arg(result.memory + 1).arg(list);
    case Status::Refused:
        return text(kNoSuchMemory);
    }
    // Reached only for a status value none of the cases above handles.
    return {};
}
