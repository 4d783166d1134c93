#pragma once

#include "EdTouchCurveInfo.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The library behind the curve selection screen: the factory curves, then the user's curves (or
// the demo curves), each with its file, and the entry each user memory has chosen. No widgets;
// file errors throw CEdFileException.
class CEdCurveLibrary
{
public:
    static constexpr int kMemoryCount = 5;
    // New and Duplicate stop here; entries made for a curve from the instrument do not.
    static constexpr int kMaxCreatedEntries = 200;
    static constexpr int kNoChoice = -1;

    enum class Move { Left, Right, Up, Down };

    CEdCurveLibrary();

    // Factory files, then the user files after renumbering them. A file that cannot be read is
    // kept out of the list and left as it is (renumbering may have renamed it); SkippedFiles
    // names it. A renumbering that fails leaves the remaining names as they were.
    void BuildList();
    void ClearList();
    const QStringList& SkippedFiles() const { return m_skipped; }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    // Null outside the list.
    CEdTouchCurveInfo* GetEntry(int index) const;
    CEdTouchCurveData* GetCurveAt(int index) const;
    // The first entry whose curve IsEqual `curve`, or -1.
    int FindEqual(const CEdTouchCurveData& curve) const;

    // -1 for none; an index past the list's end also counts as none to the callers.
    int GetChoice(int memory) const;
    void SetChoice(int memory, int index);
    // Memories 0-4 choose entries 0, 3, 4, 5, 6 as their factory curves do; a default that is not
    // a factory entry (fewer than seven factory files) is no choice, never someone's user file.
    void ResetSelections();

    // User entries outside demo mode, demo entries inside it.
    static bool IsEditable(int kind, bool demoMode);
    static QString FolderOf(int kind);
    static QString PathOf(const CEdTouchCurveInfo& entry);

    // Makes the file of a new entry of `kind` in that kind's folder and appends the entry with
    // `curve`; returns its index. The number follows the last entry's, moved on past any file the
    // folder already holds under that name (an unreadable one kept out of the list), and starts
    // at 0 in an empty list. Throws before anything changes when the file cannot be made.
    int AppendNew(std::unique_ptr<CEdTouchCurveData> curve, int kind);
    // Takes the entry out of the list (its file stays). Choices of it become none; choices of
    // later entries follow them to their new index.
    void RemoveAt(int index);
    // Every entry of that kind, in the same way.
    void RemoveKind(int kind);
    // Stores `curve`'s name and points into the entry's file and the entry when the entry is
    // editable (the file keeps its reserved value; a file holding that record already is not
    // written); false (nothing written) otherwise.
    bool Save(int index, const CEdTouchCurveData& curve, bool demoMode);

    // Where an arrow key moves a choice in a list of `count` tiles laid out in columns of three,
    // or -1 when it stays.
    static int MoveTarget(int choice, int count, Move move);
    // The entry that takes the place of a deleted one: the next, or the previous for the last;
    // -1 when it is the only one.
    static int DeleteNeighbour(int index, int count);

private:
    void AppendFolder(const QString& folder, const QStringList& files, int kind);
    int NextFreeNumber(const QString& folder) const;

    std::vector<std::unique_ptr<CEdTouchCurveInfo>> m_entries;
    std::array<int, kMemoryCount> m_choices;
    QStringList m_skipped;
};
