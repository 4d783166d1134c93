// How the result of a restore, a load or a copy reads: one memory or several, each kind of
// result, and texts a translation gives.
#include "EdRestoreResultText.h"
#include "EdMemoryRestore.h"

#include <gtest/gtest.h>

namespace {

// Builds a result from its status, the memories it lists as restored or written, and the memory it
// stopped or differed at, with -1 when there is none.
CEdRestoreResult Result(CEdRestoreResult::Status status, std::vector<int> memories, int memory = -1)
{
    CEdRestoreResult result;
    result.status = status;
    result.memories = std::move(memories);
    result.memory = memory;
    return result;
}

TEST(RestoreResultText, ReadsAsASentenceAboutOneMemoryOrSeveral)
{
    using Status = CEdRestoreResult::Status;
    CEdRestoreResult demo = Result(Status::Restored, {2});
    // With inEditorOnly set, a restored result takes the demo wording instead of "restored and
    // checked".
    demo.inEditorOnly = true;
    CEdRestoreResult differs = Result(Status::Differs, {}, 3);
    differs.detail = QStringLiteral("offset of key C4");
    // Memories appear 1-based, so index 0 reads as memory 1. One memory takes the singular
    // sentence and several take a comma list. A Refused result prints no number.
    const struct
    {
        CEdRestoreResult result;
        const char* text;
    } cases[] = {
        {Result(Status::Restored, {0}), "Memory 1 restored and checked"},
        {Result(Status::Restored, {0, 1, 2, 3, 4}), "Memories 1, 2, 3, 4, 5 restored and checked"},
        {demo, "Memory 3 restored in the editor (demo mode)"},
        {Result(Status::SyncFailed, {4}), "Memory 5 was written, but the QJX1 could not be read back to check it"},
        {Result(Status::SyncFailed, {3, 4}),
         "Memories 4, 5 were written, but the QJX1 could not be read back to check them"},
        {differs, "Memory 4 differs from the file after the restore: offset of key C4"},
        {Result(Status::NoAnswer, {}, 0), "The QJX1 stopped answering at memory 1; no memory was restored"},
        {Result(Status::NoAnswer, {0, 1}, 2),
         "The QJX1 stopped answering at memory 3; memories restored before it: 1, 2"},
        {Result(Status::Refused, {}, 7), "There is no such memory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdRestoreResultText(c.result), QString::fromUtf8(c.text));
}

TEST(RestoreResultText, TakesTheGivenTextsAndTheDefaultWhereOneIsMissing)
{
    // Every text is empty except the one for a single restored memory.
    QStringList texts(EdRestoreText::kCount);
    texts[EdRestoreText::kRestored] = QStringLiteral("Speicher %1 geladen und geprüft");
    const auto one = Result(CEdRestoreResult::Status::Restored, {0});
    const auto many = Result(CEdRestoreResult::Status::Restored, {0, 1});
    EXPECT_EQ(EdRestoreResultText(one, texts), QStringLiteral("Speicher 1 geladen und geprüft"));
    // The given list has no text for several memories, so the default is used. An empty list gives
    // the defaults throughout.
    EXPECT_EQ(EdRestoreResultText(many, texts), QStringLiteral("Memories 1, 2 restored and checked"));
    EXPECT_EQ(EdRestoreResultText(many, {}), QStringLiteral("Memories 1, 2 restored and checked"));
}

} // namespace
