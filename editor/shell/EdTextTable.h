#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

// Each window's entries of the table, in the order in which the window takes them.
namespace EdTextBlock {
template <int First, std::size_t Count>
constexpr std::array<int, Count> Range()
{
    std::array<int, Count> entries{};
    for (std::size_t i = 0; i < Count; ++i)
        entries[i] = First + static_cast<int>(i);
    return entries;
}

inline constexpr std::array<int, 4> kSyncDialog{0, 1, 2, 3};
inline constexpr auto kConnectDialog = Range<4, 7>();
inline constexpr std::array<int, 4> kMenuWnd{11, 12, 13, 23};
inline constexpr std::array<int, 6> kTouchCurveSelectWnd{14, 15, 16, 17, 22, 31};
inline constexpr std::array<int, 4> kFooterWnd{21, 18, 19, 20};
inline constexpr auto kTouchCurveEditWnd = Range<24, 13>();
// The offset window's six, then its calibration mode's six from line 85 on.
inline constexpr std::array<int, 12> kOffsetWnd{37, 38, 39, 40, 41, 42, 84, 85, 86, 87, 88, 89};
inline constexpr auto kMidiSettingWnd = Range<43, 22>();
inline constexpr std::array<int, 8> kAboutDialog{65, 66, 67, 68, 1, 2, 3, 69};
// Texts this editor shows besides those of the original 71-line file, from lines 71 on.
// The window title in demo mode and while the instrument is not connected.
inline constexpr std::array<int, 2> kWindowTitles{70, 71};
// The result of a restore, load or copy of user memories (EdRestoreResultText.h's order), then
// the heading of the box that shows it and the name of its close button.
inline constexpr auto kMemoryResults = Range<72, 12>();
// Entries 84-89 are the offset window's calibration texts (kOffsetWnd above).
// The live velocity view of both curve screens (CEdVelocityViewPainter::Text).
inline constexpr auto kVelocityView = Range<90, 4>();
// The curve library's import, export and compare texts (CEdTouchCurveSelectWnd::ExchangeText).
inline constexpr auto kCurveExchange = Range<94, 6>();
// The messages of importing and exporting curve files (EdCurveExchangeText.h).
inline constexpr auto kCurveExchangeMessages = Range<100, 10>();
// What only assistive technology speaks, in EdSpoken's order (EdAccessibleTexts.h).
inline constexpr auto kAccessibility = Range<110, 24>();
} // namespace EdTextBlock

// The replaceable texts of the editor, read from "QJXEditorText.csv" beside the program: the 70
// entries a file of 71 lines fills, and the editor's own that follow it. The file is untrusted:
// whatever it holds, reading ends with what could be read.
class CEdTextTable
{
public:
    static constexpr int kEntryCount = 134;
    static constexpr const char* kFileName = "QJXEditorText.csv";

    // False when the file cannot be opened or is not a regular file (a FIFO, a folder, a
    // device); the table is then empty and unused.
    bool Load(const QString& path);
    // The file's bytes: UTF-16LE with or without BOM, or UTF-8 with BOM.
    void LoadFromBytes(std::span<const std::uint8_t> bytes);

    bool IsLoaded() const { return m_loaded; }
    QString Entry(int index) const;
    // True when the file had the line for this entry.
    bool HasEntry(int index) const;

    // The texts for a window: entry by entry, the file's text where it has one, else the
    // window's default.
    QStringList Texts(std::span<const int> entries, const QStringList& defaults) const;
    QStringList Texts(std::initializer_list<int> entries, const QStringList& defaults) const
    {
        return Texts(std::span(entries.begin(), entries.size()), defaults);
    }
    // The texts for a window that keeps its defaults itself: the file's text, or a null string
    // where the file has no line for the entry.
    QStringList Texts(std::span<const int> entries) const;

    // File line -> entry, -1 for lines that fill nothing. Lines 0-70 as the table has always
    // been laid out (67 fills nothing); the lines after them fill entries 70 on, one each.
    static int EntryOfLine(int line);
    // Removes the enclosing quotes of a line whose first comma is not its first character.
    static QString Unquote(const QString& line);

private:
    std::array<QString, kEntryCount> m_entries;
    std::array<bool, kEntryCount> m_present{};
    bool m_loaded = false;
};

static_assert(EdTextBlock::kCurveExchangeMessages.back() < CEdTextTable::kEntryCount,
              "every block's entries lie within the table");
