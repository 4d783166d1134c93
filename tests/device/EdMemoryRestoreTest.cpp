// Backup, restore and copy of user memories: the procedure against a scripted host, and the
// whole road through the device link against simulated instruments.
#include "EdMemoryRestore.h"
#include "ByteHelpers.h"
#include "EdDeviceLink.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdHeadlessLinkUi.h"
#include "EdLinkRestoreHost.h"
#include "EdMemoryBackupCommandLine.h"
#include "EdMemoryFile.h"
#include "EdMessageBox.h"
#include "MemoryFixtures.h"
#include "Qjx1VirtualInstrument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The procedure's view of a connection, scripted: sends are recorded, and the instrument's
// answers and its report after the synchronisation are what the test says.
struct ScriptedHost : IEdMemoryRestoreHost
{
    // Each scripted host gets its own document with the user memories created, so GetUserMemory
    // can hand out memories 0 to 4 from the start.
    ScriptedHost() { document.CreateUserMemories(); }

    // Every send is recorded before its result is decided, so a failed send still counts in sent.
    // The send whose zero-based position equals failSendAt fails, and with the default -1 none
    // does.
    bool SendSysEx(const std::uint8_t* data, int length, bool) override
    {
        sent.emplace_back(data, data + length);
        return failSendAt != static_cast<int>(sent.size()) - 1;
    }
    bool IsDemoMode() const override { return demo; }
    // Counts checks from 1 and fails only the check whose number equals silentFromCheck. For
    // example, 2 makes the second check, the one after memory index 1, go unanswered, while -1
    // never matches.
    bool ConfirmAlive() override { return ++aliveChecks != silentFromCheck; }
    // Stands in for reading the instrument back. Unless syncWorks is false, each written section
    // is copied into the document, and afterSync can then change the document so that it differs
    // from what was sent.
    bool Resynchronise() override
    {
        ++syncs;
        if (!syncWorks)
            return false;
        // A faithful instrument reports what it was sent.
        for (const auto& section : written)
            EdCopyUserMemory(*section.content, *document.GetUserMemoryAt(section.memory));
        if (afterSync)
            afterSync(document);
        return true;
    }
    CEdUserMemory* GetUserMemory(int memory) override { return document.GetUserMemoryAt(memory); }

    // Counts the memory selects among the sends, recognised by 0x30 at byte 6 as in the select
    // messages the tests compare against.
    int SelectsSent() const
    {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const auto& m) { return m[6] == 0x30; }));
    }

    CEdDocument document;
    std::vector<std::vector<std::uint8_t>> sent;
    // The sections a test hands to the procedure. Resynchronise reports them back, so this must
    // hold exactly what the test restores.
    std::vector<CEdMemorySection> written;
    bool demo = false;
    bool syncWorks = true;
    int failSendAt = -1;
    int aliveChecks = 0;
    int silentFromCheck = -1;
    int syncs = 0;
    // Runs after the faithful copy in Resynchronise, letting a test plant a difference that the
    // check must find.
    std::function<void(CEdDocument&)> afterSync;
};

TEST(MemoryRestore, WritesEachMemoryThenChecksWhatTheInstrumentReports)
{
    ScriptedHost host;
    host.written = VariedSections();
    // Restores all five memories with memory index 2 current.
    const auto result = EdRestoreMemories(host, host.written, 2);
    EXPECT_TRUE(result.IsRestored()) << qPrintable(result.message);
    // One alive check per memory written.
    EXPECT_EQ(host.aliveChecks, 5);
    EXPECT_EQ(host.syncs, 1);
    // Each memory takes 100 sends beginning with its select, so memory index 1 starts at send 100.
    // The one extra send is the final select back to memory index 2.
    ASSERT_EQ(host.sent.size(), 5u * 100 + 1);
    EXPECT_EQ(host.sent.front(), Hex("F0 40 7F 10 06 01 30 00 F7"));
    EXPECT_EQ(host.sent[100], Hex("F0 40 7F 10 06 01 30 01 F7"));
    // Ends on the memory that was current.
    EXPECT_EQ(host.sent.back(), Hex("F0 40 7F 10 06 01 30 02 F7"));
}

TEST(MemoryRestore, SaysWhichMemoryDiffers)
{
    ScriptedHost host;
    host.written = VariedSections();
    // Key index 39 of memory index 3 is changed after the read-back, and the message names it as
    // Memory 4.
    host.afterSync = [](CEdDocument& document) { document.GetUserMemoryAt(3)->GetOffsetData()->SetOffset(39, 99); };
    const auto result = EdRestoreMemories(host, host.written, 0);
    EXPECT_EQ(result.status, CEdRestoreResult::Status::Differs);
    EXPECT_EQ(result.memory, 3);
    EXPECT_EQ(result.message, QStringLiteral("Memory 4 differs from the file after the restore: offset of key C4"));
}

TEST(MemoryRestore, ReportsTheMemoryWhereTheInstrumentStopped)
{
    struct Case
    {
        const char* what;
        int failSendAt;
        int silentFromCheck;
        int memory;
    };
    // Worked cases. failSendAt 340 is the 41st send of memory index 3, whose sends start at 300.
    // silentFromCheck 2 fails the check after memory index 1. failSendAt 0 fails the very first
    // select.
    for (const Case c : {Case{"send fails in memory 4", 3 * 100 + 40, -1, 3},
                         Case{"no answer after memory 2", -1, 2, 1}, Case{"first message fails", 0, -1, 0}}) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.written = VariedSections();
        host.failSendAt = c.failSendAt;
        host.silentFromCheck = c.silentFromCheck;
        const auto result = EdRestoreMemories(host, host.written, 4);
        EXPECT_EQ(result.status, CEdRestoreResult::Status::NoAnswer);
        EXPECT_EQ(result.memory, c.memory);
        EXPECT_TRUE(result.message.contains(QStringLiteral("at memory %1").arg(c.memory + 1)))
            << qPrintable(result.message);
        // After a stop no read-back is attempted.
        EXPECT_EQ(host.syncs, 0);
        // Nothing of the next memory, and back to the memory that was current.
        EXPECT_EQ(host.SelectsSent(), c.memory + 2);
        EXPECT_EQ(host.sent.back(), Hex("F0 40 7F 10 06 01 30 04 F7"));
    }
}

TEST(MemoryRestore, SynchronisationThatFailsIsNoSuccess)
{
    ScriptedHost host;
    host.written = VariedSections();
    // Every write succeeds here, yet a failed read-back still must not count as restored.
    host.syncWorks = false;
    const auto result = EdRestoreMemories(host, host.written, 0);
    EXPECT_EQ(result.status, CEdRestoreResult::Status::SyncFailed);
}

TEST(MemoryRestore, DemoModeChangesTheEditorOnly)
{
    ScriptedHost host;
    host.demo = true;
    const auto sections = VariedSections();
    const auto result = EdRestoreMemories(host, sections, 0);
    EXPECT_TRUE(result.IsRestored());
    // In demo mode nothing is sent, yet every memory of the document must equal its section.
    EXPECT_TRUE(host.sent.empty());
    for (const auto& section : sections)
        EXPECT_EQ(EdDescribeMemoryDifference(*section.content, *host.document.GetUserMemoryAt(section.memory)),
                  QString());

    // A copy in demo mode: memory 1 onto 4, nothing else changes.
    const auto before2 = EdMakeMemorySection(2, *host.document.GetUserMemoryAt(2));
    // Copies index 0 onto index 3, in the document only.
    EXPECT_TRUE(EdCopyMemory(host, 0, 3, 0).IsRestored());
    EXPECT_EQ(EdDescribeMemoryDifference(*sections[0].content, *host.document.GetUserMemoryAt(3)), QString());
    EXPECT_EQ(EdDescribeMemoryDifference(*before2.content, *host.document.GetUserMemoryAt(2)), QString());
    EXPECT_TRUE(host.sent.empty());
    // Index 5 lies past the five memories, so the copy is refused.
    EXPECT_EQ(EdCopyMemory(host, 0, 5, 0).status, CEdRestoreResult::Status::Refused);
}

// ---- Through the device link, against simulated instruments ----

// An instrument with other contents than the believable one: memories rotated, names and
// settings changed, another memory current.
Qjx1State OtherContents()
{
    const Qjx1State believable = Qjx1State::Believable();
    Qjx1State state = believable;
    // Rotates by two: memory 0 takes the believable memory 2, and memory 3 takes the believable
    // memory 0.
    for (std::size_t m = 0; m < 5; ++m)
        state.memories[m] = believable.memories[(m + 2) % 5];
    state.memories[0].curveName = u"Other";
    state.memories[0].channel = 5;
    state.memories[1].offsets[60] = -40;
    state.memories[2].rightPedalCC = 4;
    // The tests below expect this current memory to be selected again after a restore.
    state.currentMemory = 3;
    return state;
}

class MemoryRestoreOnInstrument : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every test in this fixture works through the virtual port layer, and selecting it must
        // succeed before any link starts.
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        // Replaces the wait function with one that returns at once.
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        // Message boxes are swallowed during the test. The previous function is kept and put back
        // in TearDown.
        previousBox = EdSetMessageBoxFunction([](const QString&) {});
    }
    void TearDown() override
    {
        // The link and document go before the port layer is switched off.
        Disconnect();
        EdSetMessageBoxFunction(previousBox);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    // The editor's side: a document, the link and its window layer, synchronised.
    void ConnectAndSynchronise()
    {
        document = std::make_unique<CEdDocument>();
        document->CreateUserMemories();
        // The link is built on this document and on ui, which is why Disconnect resets the link
        // first.
        link = std::make_unique<CEdDeviceLink>(*document, ui);
        ui.SetLink(link.get());
        link->Start();
        // The link must connect and finish synchronising before a test continues, so that the
        // document then mirrors the instrument.
        ASSERT_TRUE(link->IsConnected());
        link->StartSynchronisation();
        ASSERT_TRUE(link->IsSynchronised());
    }
    void Disconnect()
    {
        // The link was built on the document, so it is destroyed first.
        link.reset();
        document.reset();
    }

    std::vector<CEdMemorySection> Backup()
    {
        // One section per memory, 0 to 4, taken from the document as the last synchronisation left
        // it.
        std::vector<CEdMemorySection> sections;
        for (int m = 0; m < 5; ++m)
            sections.push_back(EdMakeMemorySection(m, *document->GetUserMemoryAt(m)));
        return sections;
    }

    // Declared before document and link, so it outlives both.
    CEdHeadlessLinkUi ui;
    std::unique_ptr<CEdDocument> document;
    std::unique_ptr<CEdDeviceLink> link;
    EdMessageBoxFunction previousBox;
};

TEST_F(MemoryRestoreOnInstrument, BackupOfOneInstrumentRestoredIntoAnother)
{
    Qjx1State first;
    std::vector<std::uint8_t> file;
    {
        // The first instrument lives only in this block, so it is gone before the second one is
        // created.
        Qjx1VirtualInstrument instrument;
        ConnectAndSynchronise();
        file = EdWriteMemoryFile(Backup());
        first = instrument.Device().GetState();
        Disconnect();
    }
    // Taking the backup must leave the first instrument's memories as they were.
    ASSERT_EQ(first.memories, Qjx1State::Believable().memories) << "a backup changes nothing";

    Qjx1VirtualInstrument second("ZELVO USB MIDI", OtherContents());
    ConnectAndSynchronise();
    // OtherContents makes memory 3 current.
    EXPECT_EQ(ui.CurrentMemory(), 3);
    const CEdMemoryFile read = EdReadMemoryFile(file);
    ASSERT_TRUE(read.IsValid()) << qPrintable(read.error);
    CEdLinkRestoreHost host(*link, *document);
    const auto result = EdRestoreMemories(host, read.sections, ui.CurrentMemory());
    EXPECT_TRUE(result.IsRestored()) << qPrintable(result.message);
    // Waits until the simulated device has handled everything sent before its state is read.
    second.Device().WaitIdle();
    const Qjx1State after = second.Device().GetState();
    EXPECT_EQ(after.memories, first.memories);
    // The restore ends by selecting the memory that was current before it.
    EXPECT_EQ(after.currentMemory, 3);
}

TEST_F(MemoryRestoreOnInstrument, InstrumentThatStopsAnsweringIsReportedAtTheMemoryReached)
{
    Qjx1VirtualInstrument instrument("ZELVO USB MIDI", OtherContents());
    ConnectAndSynchronise();
    const auto sections = VariedSections();

    // The instrument falls silent once memory 3 has been selected.
    struct SilencingHost : CEdLinkRestoreHost
    {
        using CEdLinkRestoreHost::CEdLinkRestoreHost;
        Qjx1Device* device = nullptr;
        bool SendSysEx(const std::uint8_t* data, int length, bool reconnect) override
        {
            const bool sent = CEdLinkRestoreHost::SendSysEx(data, length, reconnect);
            // Matches the 9-byte select of memory index 2. The device is silenced only after this
            // select has gone out, so the select itself still reaches it.
            if (length == 9 && data[6] == 0x30 && data[7] == 2) {
                Qjx1Knobs knobs;
                knobs.silent = true;
                device->SetKnobs(knobs);
            }
            return sent;
        }
    } host(*link, *document, 300);
    host.device = &instrument.Device();

    const auto result = EdRestoreMemories(host, sections, ui.CurrentMemory());
    EXPECT_EQ(result.status, CEdRestoreResult::Status::NoAnswer);
    // Index 2 is the memory reached, shown as memory 3 in the text. Indices 0 and 1 were written
    // before it.
    EXPECT_EQ(result.memory, 2);
    EXPECT_EQ(result.message,
              QStringLiteral("The QJX1 stopped answering at memory 3; memories restored before it: 1, 2"));
    const Qjx1State after = instrument.Device().GetState();
    EXPECT_EQ(after.currentMemory, 3);
    // Memory index 3 comes after the one reached, so it keeps the instrument's own contents.
    EXPECT_EQ(after.memories[3], OtherContents().memories[3]) << "nothing after the memory reached";
    EXPECT_EQ(after.memories[1].curveName, u"Memory 2 \u30b9");
}

TEST_F(MemoryRestoreOnInstrument, CopyingMemory1Onto4ChangesOnlyMemory4)
{
    Qjx1VirtualInstrument instrument;
    ConnectAndSynchronise();
    const Qjx1State before = instrument.Device().GetState();
    CEdLinkRestoreHost host(*link, *document);
    const auto result = EdCopyMemory(host, 0, 3, ui.CurrentMemory());
    EXPECT_TRUE(result.IsRestored()) << qPrintable(result.message);
    instrument.Device().WaitIdle();
    const Qjx1State after = instrument.Device().GetState();
    for (std::size_t m = 0; m < 5; ++m)
        EXPECT_EQ(after.memories[m], m == 3 ? before.memories[0] : before.memories[m]) << m;
    EXPECT_EQ(after.currentMemory, before.currentMemory);
    // Shows the copy is visible at all, since memories 3 and 0 differed to begin with.
    EXPECT_NE(before.memories[3], before.memories[0]);
}

TEST_F(MemoryRestoreOnInstrument, OneMemoryFileLoadsIntoAnotherMemory)
{
    Qjx1VirtualInstrument instrument;
    ConnectAndSynchronise();
    const Qjx1State before = instrument.Device().GetState();
    std::vector<CEdMemorySection> one;
    // The section is written for memory index 1 but holds the contents of VariedMemory(4), and it
    // goes through a file round trip.
    one.push_back(EdMakeMemorySection(1, *VariedMemory(4)));
    const CEdMemoryFile file = EdReadMemoryFile(EdWriteMemoryFile(one));
    ASSERT_TRUE(file.IsValid());
    CEdLinkRestoreHost host(*link, *document);
    // Loads that section into memory index 4 instead of its own.
    EXPECT_TRUE(EdLoadMemoryInto(host, file.sections[0], 4, ui.CurrentMemory()).IsRestored());
    const Qjx1State after = instrument.Device().GetState();
    EXPECT_EQ(after.memories[4].curveName, u"Memory 5 \u30b9");
    // Memory 1 on the instrument is untouched, although the section was written for it.
    EXPECT_EQ(after.memories[1], before.memories[1]);
    EXPECT_EQ(EdDescribeMemoryDifference(*file.sections[0].content, *document->GetUserMemoryAt(4)), QString());
}

// The command line's run: a refused file reaches no instrument; a good one is restored.
TEST_F(MemoryRestoreOnInstrument, CommandRefusesADamagedFileBeforeSendingAnything)
{
    Qjx1VirtualInstrument instrument("ZELVO USB MIDI", OtherContents());
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.syx"));
    const QString bad = folder.filePath(QStringLiteral("bad.syx"));
    ASSERT_EQ(EdSaveMemoryFile(good, VariedSections()), QString());
    auto damaged = VariedSections();
    damaged[4].messages.back().bytes[7] = 0x7F; // one corrupted byte, in the last message
    ASSERT_EQ(EdSaveMemoryFile(bad, damaged), QString());

    // The damaged file makes the restore command return 1.
    EXPECT_EQ(EdRunMemoryBackupCommand(EdMemoryBackupCommand::Restore, bad), 1);
    // The backup run after it is the marker: everything the instrument received came from it.
    const QString backup = folder.filePath(QStringLiteral("backup.syx"));
    EXPECT_EQ(EdRunMemoryBackupCommand(EdMemoryBackupCommand::Backup, backup), 0);
    instrument.Device().WaitIdle();
    std::vector<Qjx1Bytes> received;
    for (const auto& entry : instrument.Device().Log())
        received.push_back(entry.bytes);
    // The log holds only the two messages of the backup run, so the refused restore sent nothing
    // at all.
    EXPECT_EQ(received, (std::vector<Qjx1Bytes>{Hex("F0 40 7F 00 06 01 00 F7"), Hex("F0 40 7F 31 06 01 03 F7")}));
    // The instrument still holds the OtherContents memories.
    EXPECT_EQ(instrument.Device().GetState().memories, OtherContents().memories);

    EXPECT_EQ(EdRunMemoryBackupCommand(EdMemoryBackupCommand::Restore, good), 0);
    const Qjx1State after = instrument.Device().GetState();
    const CEdMemoryFile file = EdLoadMemoryFile(good);
    ASSERT_TRUE(file.IsValid());
    // Every curve name on the instrument matches the file's section with the same index.
    for (std::size_t m = 0; m < 5; ++m)
        EXPECT_EQ(after.memories[m].curveName, file.sections[m].content->GetTouchCurve()->GetName().toStdU16String());
    // The restore ends with the previously current memory 3 selected again.
    EXPECT_EQ(after.currentMemory, 3);
}

} // namespace
