/*
 * Turns a backup of user memories into bytes and files, and back. Writing joins each section's
 * messages. Reading goes message by message through a Reader, which cuts the bytes at each F0 ...
 * F7 frame and opens a new section at each memory selection. It feeds the other messages to a
 * fresh CEdMemoryInterpreter, and when a section closes it checks that the editor would write that
 * memory with byte-identical messages. The first problem refuses the whole file with one line of
 * text and keeps no sections. Load and save wrap this with checks on file kind and size and on the
 * read or write.
 */
#include "EdMemoryFile.h"
#include "EdFileKind.h"

#include "EdCheckedSave.h"
#include "EdMemoryInterpreter.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {
constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

// Tests the fixed bytes at positions 1, 2, 4 and 5. Position 3 is the function and position 6 the
// command, which are tested elsewhere. Requiring 8 bytes also keeps IsMemorySelect's indexing in
// range.
bool HasInstrumentHeader(std::span<const std::uint8_t> m)
{
    return m.size() >= 8 && m[1] == 0x40 && m[2] == 0x7F && m[4] == 0x06 && m[5] == 0x01;
}

// Called only after HasInstrumentHeader has passed, since it reads positions 3 and 6 without
// checking the size.
bool IsMemorySelect(std::span<const std::uint8_t> m)
{
    return m[3] == 0x10 && m[6] == 0x30;
}

// Single-use parser state. m_file grows as sections open. m_interpreter holds the section being
// filled and is empty before the first selection. m_number and m_offset name the current message
// in errors.
class Reader
{
public:
    CEdMemoryFile Read(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty())
            return Refused(QStringLiteral("the file is empty"));
        // Checked here as well because EdReadMemoryFile can be given bytes directly.
        // EdLoadMemoryFile also reads one byte past the limit so that an oversized read still ends
        // here.
        if (bytes.size() > kEdMemoryFileMaxBytes)
            return Refused(QStringLiteral("the file is too large for a backup of user memories"));
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            // Counts from 1, so errors call the first message "message 1".
            ++m_number;
            m_offset = pos;
            if (bytes[pos] != kSysExStart)
                return Refused(QStringLiteral("byte %1 is not the start of a message").arg(pos));
            std::size_t end = pos + 1;
            // A message runs over data bytes (below 80 hex) up to the first status byte, which
            // must be F7. For F0 01 02 F7, end stops at index 3.
            while (end < bytes.size() && bytes[end] < 0x80)
                ++end;
            // No status byte followed: the bytes ran out before a terminating byte.
            if (end == bytes.size())
                return Refused(Where() + QStringLiteral("is truncated: the file ends inside it"));
            // Any other status byte ends the message early, including a new F0 that arrives before
            // an F7.
            if (bytes[end] != kSysExEnd)
                return Refused(
                    Where() + QStringLiteral("is cut short by byte %1").arg(QString::number(bytes[end], 16).toUpper()));
            const auto message = bytes.subspan(pos, end + 1 - pos);
            // A selection begins the next memory: the one before must be whole.
            if (HasInstrumentHeader(message) && IsMemorySelect(message)) {
                // The section must close before Take runs, because Take replaces m_interpreter for
                // the new memory. The previous section needs its checks and its content first.
                if (const QString error = CloseSection(); !error.isEmpty())
                    return Refused(error);
            }
            if (const QString error = Take(message); !error.isEmpty())
                return Refused(Where() + error);
            pos = end + 1;
        }
        // The last section has no later selection to close it.
        if (const QString error = CloseSection(); !error.isEmpty())
            return Refused(error);
        if (m_file.sections.empty())
            return Refused(QStringLiteral("the file holds no user memory"));
        // Moving m_file out means a Reader can read only once.
        return std::move(m_file);
    }

private:
    QString Where() const { return QStringLiteral("message %1 (byte %2) ").arg(m_number).arg(m_offset); }

    CEdMemoryFile Refused(const QString& error)
    {
        CEdMemoryFile file;
        file.error = error;
        return file;
    }

    // Checks one framed message and appends its bytes to the open section. A selection first opens
    // a new section with no content and a fresh interpreter. Errors are worded to follow Where().
    QString Take(std::span<const std::uint8_t> m)
    {
        if (!HasInstrumentHeader(m))
            return QStringLiteral("is not a message of the QJX1");
        if (IsMemorySelect(m)) {
            if (m.size() != 9)
                return QStringLiteral("selects a memory but is %1 bytes long instead of 9").arg(m.size());
            // Byte 7 is the zero-based memory. Messages show it one-based, so byte 5 is reported
            // as memory 6.
            const int memory = m[7];
            if (memory >= kEdUserMemoryCount)
                return QStringLiteral("selects memory %1; there are five").arg(memory + 1);
            for (const auto& section : m_file.sections) {
                if (section.memory == memory)
                    return QStringLiteral("selects memory %1 a second time").arg(memory + 1);
            }
            // emplace drops any previous interpreter, which is why Read closed that section just
            // before.
            m_interpreter.emplace();
            m_file.sections.push_back({memory, {}, nullptr});
        } else if (!m_interpreter) {
            return QStringLiteral("comes before any memory is selected");
        } else if (const QString error = m_interpreter->Apply(m); !error.isEmpty()) {
            return QStringLiteral("(memory %1): %2").arg(m_file.sections.back().memory + 1).arg(error);
        }
        // The selection is stored as well, so each section's messages start with it, as
        // EdMakeMemorySection's do.
        m_file.sections.back().messages.push_back({std::vector<std::uint8_t>(m.begin(), m.end()), false});
        return {};
    }

    // Closes the open section, if there is one. It checks completeness, moves the content out of
    // the interpreter, then compares each message byte for byte with what the editor writes for
    // the same memory.
    QString CloseSection()
    {
        if (!m_interpreter)
            return {};
        CEdMemorySection& section = m_file.sections.back();
        if (const QString error = m_interpreter->CheckComplete(); !error.isEmpty())
            return QStringLiteral("memory %1 is incomplete (%2)").arg(section.memory + 1).arg(error);
        section.content = m_interpreter->TakeMemory();
        m_interpreter.reset();
        // Each part valid is not yet the editor's form: the same memory written by the editor
        // must give these very messages, in this order.
        const CEdMemorySection canonical = EdMakeMemorySection(section.memory, *section.content);
        // The comparison goes by position, so the right messages in another order also refuse the
        // file. The first mismatch is reported one-based.
        for (std::size_t i = 0; i < section.messages.size(); ++i) {
            if (section.messages[i].bytes != canonical.messages[i].bytes)
                return QStringLiteral("memory %1 is not as the editor writes it (its message %2)")
                    .arg(section.memory + 1)
                    .arg(i + 1);
        }
        return {};
    }

    CEdMemoryFile m_file;
    std::optional<CEdMemoryInterpreter> m_interpreter;
    int m_number = 0;
    std::size_t m_offset = 0;
};
} // namespace

// No bytes go between messages. Reading stores every byte of the file in some message, so an
// unchanged file read and written again gives the same bytes.
std::vector<std::uint8_t> EdWriteMemoryFile(const std::vector<CEdMemorySection>& sections)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& section : sections) {
        for (const auto& message : section.messages)
            bytes.insert(bytes.end(), message.bytes.begin(), message.bytes.end());
    }
    return bytes;
}

CEdMemoryFile EdReadMemoryFile(std::span<const std::uint8_t> bytes)
{
    // A fresh Reader for each call, since Read moves its result out.
    return Reader().Read(bytes);
}

CEdMemoryFile EdLoadMemoryFile(const QString& path)
{
    CEdMemoryFile refused;
    const QFileInfo info(path);
    const EdFileKind kind = EdGetFileKind(path);
    // Kind and size are checked before opening, so a missing path, a non-regular file or an
    // oversized file is refused without reading.
    if (kind == EdFileKind::Missing) {
        refused.error = QStringLiteral("%1 does not exist").arg(path);
        return refused;
    }
    if (kind != EdFileKind::Regular) {
        refused.error = QStringLiteral("%1 is not a file").arg(path);
        return refused;
    }
    if (static_cast<std::size_t>(info.size()) > kEdMemoryFileMaxBytes) {
        refused.error = QStringLiteral("%1 is too large for a backup of user memories").arg(path);
        return refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refused.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return refused;
    }
    // Reads at most one byte over the limit. A file that grew after the size check is then refused
    // by the reader instead of read whole.
    const QByteArray data = file.read(static_cast<qint64>(kEdMemoryFileMaxBytes) + 1);
    CEdMemoryFile read = EdReadMemoryFile(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())));
    if (!read.IsValid())
        read.error = QStringLiteral("%1 refused: %2").arg(QFileInfo(path).fileName(), read.error);
    return read;
}

QString EdSaveMemoryFile(const QString& path, const std::vector<CEdMemorySection>& sections)
{
    const auto bytes = EdWriteMemoryFile(sections);
    const QString error = EdSaveFileChecked(
        path, QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (!error.isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    return {};
}
