#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// A memory's return that is still waiting when the program ends (the key calibration lent the
// memory and the instrument could not be given it back): which memory, the curve and its name
// as the memory had them when lent, and the offsets it is to hold. Kept between runs in a small
// file in the program's own folder, so the next run gives it back as this one would have.
struct CEdLoanReturn
{
    static constexpr int kMemoryCount = 5;
    static constexpr int kCurveEntries = 128;
    static constexpr int kKeys = 88;
    // UTF-16 units; the instrument's names are far shorter.
    static constexpr int kMaxNameLength = 255;

    int memory = 0;
    // Points 0-127, or -1 for an entry without a point.
    std::array<int, kCurveEntries> curve{};
    QString curveName;
    // -127...127 per key.
    std::array<int, kKeys> offsets{};

    bool operator==(const CEdLoanReturn&) const = default;
};

// The file's bytes: "QJXL", version 1, the memory, the 128 curve entries (signed bytes), the
// name's length and its UTF-16 units (little-endian), the 88 offsets (signed bytes), then the
// CRC-16 (ISO 3309, big-endian) of everything before it. Nothing when a value is out of range.
std::optional<QByteArray> EdWriteLoanReturn(const CEdLoanReturn& loanReturn);
// Nothing unless the bytes are exactly such a file of a version this editor knows.
std::optional<CEdLoanReturn> EdReadLoanReturn(std::span<const std::uint8_t> bytes);

// The longest file a reader looks at.
constexpr int kEdLoanReturnMaxSize =
    4 + 1 + 1 + CEdLoanReturn::kCurveEntries + 1 + 2 * CEdLoanReturn::kMaxNameLength + CEdLoanReturn::kKeys + 2;

// "<editor folder>/Calibration return.bin"; empty when the folder is unknown.
QString EdLoanReturnFilePath();
// Saves it through the checked save, never through a link nor over what is not a regular file;
// an empty text when saved, else why not.
QString EdSaveLoanReturnFile(const CEdLoanReturn& loanReturn);
// The saved return; nothing when there is none, or the file is no regular file, too long, or
// not one this editor wrote.
std::optional<CEdLoanReturn> EdLoadLoanReturnFile();
// Removes the file (a link in its place alone, never what it points to; nothing that is no file).
void EdRemoveLoanReturnFile();
