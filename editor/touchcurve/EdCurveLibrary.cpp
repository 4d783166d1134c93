/*
 * Keeps the list behind the curve selection screen and the entry each memory has chosen. Factory
 * curves are loaded first, then user curves; each entry owns its loaded data, its kind and its
 * file name. BuildList fills the list from disk. AppendNew, RemoveAt, RemoveKind and Save change
 * it afterwards, and RemoveAt keeps every memory choice pointing at the same entry. Save compares
 * against the file through HoldsRecord so that unchanged files are not rewritten. MoveTarget and
 * DeleteNeighbour are pure index arithmetic for the tile grid and read no list state.
 */
#include "EdCurveLibrary.h"

#include "EdArchive.h"
#include "EdCurveFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// Default entry per memory; ResetSelections keeps a default only while it falls inside the leading
// run of factory entries.
constexpr std::array<int, CEdCurveLibrary::kMemoryCount> kDefaultChoices = {0, 3, 4, 5, 6};
// Tile layout height: index i sits in column i / 3, row i % 3, so Left and Right step by three
// indices.
constexpr int kRowsPerColumn = 3;

// True only when the file at path holds exactly the bytes record.Store() gives. Sizes are compared
// before reading, so a file of another length is never read. A missing, non-regular or unreadable
// file counts as different, and Save then writes it.
bool HoldsRecord(const QString& path, const CEdTouchCurveData& record)
{
    const auto bytes = record.Store();
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() != static_cast<qint64>(bytes.size()) ||
        !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray held = file.readAll();
    return held.size() == static_cast<qsizetype>(bytes.size()) &&
           std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(held.constData()));
}
} // namespace

CEdCurveLibrary::CEdCurveLibrary()
{
    // Every memory starts with no choice until ResetSelections or SetChoice sets one.
    m_choices.fill(kNoChoice);
}

void CEdCurveLibrary::BuildList()
{
    // Entries and skipped paths are both rebuilt from scratch, so calling this again does not
    // duplicate either.
    ClearList();
    m_skipped.clear();
    const QString factory = EdGetFactoryCurveFolder();
    AppendFolder(factory, EdListCurveFiles(factory), CEdTouchCurveInfo::Factory);

    const QString user = EdGetUserCurveFolder();
    // Without a user folder the list holds factory entries only.
    if (user.isEmpty())
        return;
    QStringList files;
    try {
        files = EdRenumberUserFolder(user);
    } catch (const CEdFileException&) {
        // Whatever moved so far keeps its new name; the rest are read as they are.
        files = EdListCurveFiles(user);
    }
    AppendFolder(user, files, CEdTouchCurveInfo::User);
}

void CEdCurveLibrary::AppendFolder(const QString& folder, const QStringList& files, int kind)
{
    // Entries follow the order of files; a file that fails to load adds only its full path to
    // m_skipped.
    for (const QString& file : files) {
        auto curve = std::make_unique<CEdTouchCurveData>();
        try {
            EdLoadCurve(EdJoinPath(folder, file), *curve);
        } catch (const CEdFileException&) {
            // Listed it would be saved over; skipped it stays as the user left it.
            m_skipped.append(EdJoinPath(folder, file));
            continue;
        }
        auto entry = std::make_unique<CEdTouchCurveInfo>();
        entry->data = std::move(curve);
        entry->kind = kind;
        entry->fileName = file;
        m_entries.push_back(std::move(entry));
    }
}

void CEdCurveLibrary::ClearList()
{
    m_entries.clear();
}

CEdTouchCurveInfo* CEdCurveLibrary::GetEntry(int index) const
{
    return IsValidIndex(index) ? m_entries[static_cast<std::size_t>(index)].get() : nullptr;
}

CEdTouchCurveData* CEdCurveLibrary::GetCurveAt(int index) const
{
    const CEdTouchCurveInfo* entry = GetEntry(index);
    return entry ? entry->data.get() : nullptr;
}

int CEdCurveLibrary::FindEqual(const CEdTouchCurveData& curve) const
{
    for (int i = 0; i < GetCount(); ++i) {
        // Linear scan in list order, so among equal curves the lowest index wins.
        if (m_entries[static_cast<std::size_t>(i)]->data->IsEqual(&curve))
            return i;
    }
    return -1;
}

int CEdCurveLibrary::GetChoice(int memory) const
{
    if (memory < 0 || memory >= kMemoryCount)
        return kNoChoice;
    return m_choices[static_cast<std::size_t>(memory)];
}

void CEdCurveLibrary::SetChoice(int memory, int index)
{
    // Only the memory number is bounded; the index is stored unchecked.
    if (memory >= 0 && memory < kMemoryCount)
        m_choices[static_cast<std::size_t>(memory)] = index;
}

void CEdCurveLibrary::ResetSelections()
{
    // Counts only the leading run of factory entries, which BuildList places first. Example: five
    // factory files give choices {0, 3, 4, -1, -1}.
    int factoryCount = 0;
    while (factoryCount < GetCount() &&
           m_entries[static_cast<std::size_t>(factoryCount)]->kind == CEdTouchCurveInfo::Factory)
        ++factoryCount;
    for (std::size_t m = 0; m < m_choices.size(); ++m)
        m_choices[m] = kDefaultChoices[m] < factoryCount ? kDefaultChoices[m] : kNoChoice;
}

bool CEdCurveLibrary::IsEditable(int kind, bool demoMode)
{
    // A factory entry is never editable, and in demo mode user entries are not editable either.
    return demoMode ? kind == CEdTouchCurveInfo::Demo : kind == CEdTouchCurveInfo::User;
}

QString CEdCurveLibrary::FolderOf(int kind)
{
    switch (kind) {
    case CEdTouchCurveInfo::Factory:
        return EdGetFactoryCurveFolder();
    case CEdTouchCurveInfo::User:
        return EdGetUserCurveFolder();
    case CEdTouchCurveInfo::Demo:
        return EdGetDemoFolder();
    default:
        // An unknown kind has no folder, which makes PathOf empty and Save throw.
        return {};
    }
}

QString CEdCurveLibrary::PathOf(const CEdTouchCurveInfo& entry)
{
    const QString folder = FolderOf(entry.kind);
    return folder.isEmpty() || entry.fileName.isEmpty() ? QString() : EdJoinPath(folder, entry.fileName);
}

int CEdCurveLibrary::NextFreeNumber(const QString& folder) const
{
    // Counting starts after the last entry's number, not the highest one. It then skips every
    // number whose file already exists, stopping at kLimit.
    int number = m_entries.empty() ? 0 : EdNextFileNumber(m_entries.back()->fileName);
    // User_999 is not the end: the pattern only pads to three digits.
    constexpr int kLimit = 1000000;
    while (number < kLimit && QFileInfo::exists(EdJoinPath(folder, EdUserFileName(number))))
        ++number;
    return number;
}

int CEdCurveLibrary::AppendNew(std::unique_ptr<CEdTouchCurveData> curve, int kind)
{
    const QString folder = FolderOf(kind);
    auto entry = std::make_unique<CEdTouchCurveInfo>();
    // The file is created before the entry exists. If saving into it fails, it is removed and the
    // exception passes on, so the list is unchanged.
    entry->fileName = EdCreateCurveFileNumbered(folder, NextFreeNumber(folder));
    entry->data = std::move(curve);
    entry->kind = kind;
    const QString path = EdJoinPath(folder, entry->fileName);
    try {
        EdSaveCurve(path, *entry->data);
    } catch (const CEdFileException&) {
        // The file was made a moment ago for this entry only.
        QFile::remove(path);
        throw;
    }
    // Appended only once the save has succeeded.
    m_entries.push_back(std::move(entry));
    return GetCount() - 1;
}

void CEdCurveLibrary::RemoveAt(int index)
{
    if (!IsValidIndex(index))
        return;
    m_entries.erase(m_entries.begin() + index);
    // Example: choices {2, 5, 7} become {2, -1, 6} when index 5 is removed.
    for (int& choice : m_choices) {
        if (choice == index)
            choice = kNoChoice;
        else if (choice > index)
            --choice;
    }
}

void CEdCurveLibrary::RemoveKind(int kind)
{
    // Walks backwards so that each removal does not shift the indices still to be visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (m_entries[static_cast<std::size_t>(i)]->kind == kind)
            RemoveAt(i);
    }
}

bool CEdCurveLibrary::Save(int index, const CEdTouchCurveData& curve, bool demoMode)
{
    CEdTouchCurveInfo* entry = GetEntry(index);
    if (!entry || !IsEditable(entry->kind, demoMode))
        return false;
    const QString path = PathOf(*entry);
    if (path.isEmpty())
        throw CEdFileException("The curve folder is not available");
    // The memory's name and points; the record's reserved value is the file's own, which the
    // instrument never held.
    CEdTouchCurveData record;
    record.SetName(curve.GetName());
    // The reserved value comes from the entry; only the name and points come from curve.
    record.SetReserved(entry->data->GetReserved());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        record.SetPoint(in, curve.GetPoint(in));
    // A file that holds the record already is left alone, its date with it: leaving the editor
    // or closing the program does not touch curves nobody changed.
    if (!HoldsRecord(path, record))
        EdSaveCurve(path, record);
    // The tile shows what its file holds.
    entry->data->SetName(curve.GetName());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        entry->data->SetPoint(in, curve.GetPoint(in));
    return true;
}

int CEdCurveLibrary::MoveTarget(int choice, int count, Move move)
{
    if (choice < 0 || choice >= count)
        return -1;
    switch (move) {
    case Move::Left:
        // From the first column Left stays put. Up and Down step by one index, so Down from a
        // column's bottom goes to the next column's top.
        return choice - kRowsPerColumn >= 0 ? choice - kRowsPerColumn : -1;
    case Move::Up:
        return choice - 1 >= 0 ? choice - 1 : -1;
    case Move::Down:
        return choice + 1 < count ? choice + 1 : -1;
    case Move::Right:
        // Into the next column; from a full one into a shorter last column, as far as it goes.
        for (int step = kRowsPerColumn; step >= 1; --step) {
            if (choice + step < count)
                return choice + step;
        }
        return -1;
    }
    return -1;
}

int CEdCurveLibrary::DeleteNeighbour(int index, int count)
{
    if (index < 0 || index >= count || count < 2)
        return -1;
    // Example: index 2 of 5 gives 3; index 4 of 5, the last, gives 3.
    return index + 1 < count ? index + 1 : index - 1;
}
