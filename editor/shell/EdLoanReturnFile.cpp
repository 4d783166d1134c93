/*
 * Turns a pending memory return into a fixed byte layout closed by a CRC, parses such bytes back
 * with a range check on every field, and keeps them as one file in the editor's folder. Saving
 * builds the bytes and hands them to the checked save. Loading reads at most one byte past the
 * longest possible file and leaves all judging to the parser. Removing deletes only a link or a
 * regular file at that path.
 */
#include "EdLoanReturnFile.h"
#include "EdFileKind.h"

#include "EdAppFolders.h"
#include "EdCheckedSave.h"

#include <QFile>

namespace {
constexpr char kMagic[4] = {'Q', 'J', 'X', 'L'};
constexpr std::uint8_t kVersion = 1;

// Both ends are inclusive, so InRange(-1, -1, 127) is true.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

std::uint16_t Crc(std::span<const std::uint8_t> bytes)
{
    return qChecksum(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), Qt::ChecksumIso3309);
}

// Reads forward through the bytes; every read past the end fails and leaves it failed.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::uint8_t> Byte()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return m_bytes[m_at++];
    }
    std::optional<int> Signed()
    {
        const auto byte = Byte();
        if (!byte)
            return std::nullopt;
        // The byte is read as two's complement: 0xFF gives -1 and 0x81 gives -127, while 0x80
        // gives -128, which every caller's range check rejects.
        return static_cast<int>(static_cast<std::int8_t>(*byte));
    }
    // The count of bytes consumed so far, used to mark where the CRC's coverage ends.
    std::size_t At() const { return m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};
} // namespace

std::optional<QByteArray> EdWriteLoanReturn(const CEdLoanReturn& loanReturn)
{
    // The name's length is stored in one byte, so a name over 255 units could not be written back.
    if (!InRange(loanReturn.memory, 0, CEdLoanReturn::kMemoryCount - 1) ||
        loanReturn.curveName.size() > CEdLoanReturn::kMaxNameLength)
        return std::nullopt;
    QByteArray bytes(kMagic, sizeof kMagic);
    bytes.append(static_cast<char>(kVersion));
    bytes.append(static_cast<char>(loanReturn.memory));
    for (const int point : loanReturn.curve) {
        if (!InRange(point, -1, 127))
            return std::nullopt;
        // -1 is stored as 0xFF, and the reader's Signed turns it back.
        bytes.append(static_cast<char>(point));
    }
    bytes.append(static_cast<char>(loanReturn.curveName.size()));
    for (const QChar c : loanReturn.curveName) {
        // Low byte first: U+00E9 is written as E9 then 00.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    for (const int offset : loanReturn.offsets) {
        if (!InRange(offset, -127, 127))
            return std::nullopt;
        bytes.append(static_cast<char>(offset));
    }
    // The CRC covers everything from the magic through the last offset, but not itself.
    const std::uint16_t crc = Crc(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    bytes.append(static_cast<char>(crc >> 8));
    bytes.append(static_cast<char>(crc & 0xFF));
    return bytes;
}

std::optional<CEdLoanReturn> EdReadLoanReturn(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    for (const char m : kMagic) {
        // A read past the end yields an empty optional, which never equals a byte, so short input
        // fails here.
        if (in.Byte() != static_cast<std::uint8_t>(m))
            return std::nullopt;
    }
    // A later editor's file is left to that editor.
    if (in.Byte() != kVersion)
        return std::nullopt;
    CEdLoanReturn result;
    const auto memory = in.Byte();
    // The byte is unsigned, so only the upper bound needs checking.
    if (!memory || *memory >= CEdLoanReturn::kMemoryCount)
        return std::nullopt;
    result.memory = *memory;
    for (int& point : result.curve) {
        const auto value = in.Signed();
        if (!value || !InRange(*value, -1, 127))
            return std::nullopt;
        point = *value;
    }
    const auto length = in.Byte();
    if (!length)
        return std::nullopt;
    for (int i = 0; i < *length; ++i) {
        const auto low = in.Byte();
        const auto high = in.Byte();
        if (!low || !high)
            return std::nullopt;
        // This reassembles the two bytes in the order EdWriteLoanReturn wrote them.
        result.curveName.append(QChar(static_cast<char16_t>(*low | (*high << 8))));
    }
    for (int& offset : result.offsets) {
        const auto value = in.Signed();
        if (!value || !InRange(*value, -127, 127))
            return std::nullopt;
        offset = *value;
    }
    // The CRC check below covers only the bytes up to this point.
    const std::size_t covered = in.At();
    const auto crcHigh = in.Byte();
    const auto crcLow = in.Byte();
    // Bytes left after the CRC reject the file, so a longer file cannot pass even when its start
    // is valid.
    if (!crcHigh || !crcLow || in.At() != bytes.size())
        return std::nullopt;
    if (Crc(bytes.first(covered)) != ((*crcHigh << 8) | *crcLow))
        return std::nullopt;
    return result;
}

QString EdLoanReturnFilePath()
{
    const QString folder = EdGetEditorFolder();
    return folder.isEmpty() ? QString() : EdJoinPath(folder, QStringLiteral("Calibration return.bin"));
}

QString EdSaveLoanReturnFile(const CEdLoanReturn& loanReturn)
{
    const QString path = EdLoanReturnFilePath();
    if (path.isEmpty())
        return QStringLiteral("the editor's folder in the documents folder cannot be made");
    // Tested before the regular-file check, which a link to a regular file would pass.
    if (EdIsLink(path))
        return QStringLiteral("%1 is a symbolic link; the editor does not write through it").arg(path);
    if (EdGetFileKind(path) != EdFileKind::Missing && !EdIsRegularFile(path))
        return QStringLiteral("%1 is not a regular file").arg(path);
    const auto bytes = EdWriteLoanReturn(loanReturn);
    if (!bytes)
        return QStringLiteral("the memory's curve or offsets are out of range");
    // An empty text means the save succeeded; otherwise the path is put in front of the error.
    const QString error = EdSaveFileChecked(path, *bytes);
    return error.isEmpty() ? QString() : QStringLiteral("cannot write %1: %2").arg(path, error);
}

std::optional<CEdLoanReturn> EdLoadLoanReturnFile()
{
    const QString path = EdLoanReturnFilePath();
    // Only a regular file (or a link to one): opening a FIFO would hang the start.
    if (path.isEmpty() || !EdIsRegularFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the longest file tells a longer one, without reading all of it.
    const QByteArray bytes = file.read(kEdLoanReturnMaxSize + 1);
    return EdReadLoanReturn(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

void EdRemoveLoanReturnFile()
{
    const QString path = EdLoanReturnFilePath();
    // A link is removed itself, even when it points at something that is not a file.
    if (!path.isEmpty() && (EdIsLink(path) || EdIsRegularFile(path)))
        QFile::remove(path);
}
