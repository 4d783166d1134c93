/*
 * Holds a touch curve as a 128-entry table of OUT values indexed by IN, with kNoPoint where there
 * is no control point, plus a name and a reserved value. Serialize writes and reads these in that
 * order. The other methods read, compare and reset the table, bounds-check single entries, and
 * load a factory file chosen by memory number.
 */
#include "EdTouchCurveData.h"

#include "EdCurveFiles.h"

CEdTouchCurveData::CEdTouchCurveData() : m_name(QStringLiteral("Normal")), m_reserved(-1), m_points(DefaultTable()) {}

CEdTouchCurveData::Table CEdTouchCurveData::DefaultTable()
{
    Table table;
    table.fill(kNoPoint);
    // The default table has only its two end points, 0 -> 0 and 127 -> 127; every entry between
    // has no point.
    table.front() = 0;
    table.back() = 127;
    return table;
}

void CEdTouchCurveData::Serialize(CEdArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteInt32(m_reserved);
        for (int entry : m_points)
            ar.WriteInt32(entry);
        return;
    }
    // Read the whole record before replacing anything: a short file leaves the curve as it was.
    QString name = ar.ReadString();
    const int reserved = ar.ReadInt32();
    Table points;
    for (int& entry : points)
        entry = ar.ReadInt32();
    m_name = std::move(name);
    m_reserved = reserved;
    m_points = points;
}

bool CEdTouchCurveData::LoadFactoryCurve(int memory)
{
    if (memory < 0)
        return false;
    // Memory 0 takes the 1st file in the listing and memory 2 takes the 5th; a listing shorter
    // than that returns false.
    const int position = memory == 0 ? 1 : memory + 3;
    const QStringList files = EdListCurveFiles(EdGetFactoryCurveFolder());
    if (files.size() < position)
        return false;
    EdLoadCurve(EdJoinPath(EdGetFactoryCurveFolder(), files[position - 1]), *this);
    return true;
}

int CEdTouchCurveData::Reset()
{
    m_points = DefaultTable();
    return -1;
}

void CEdTouchCurveData::PeekUndo(CEdTouchCurveData* target) const
{
    // A null target does nothing; otherwise the snapshot one step before the history cursor is
    // copied into it.
    if (target)
        PeekSnapshot(GetHistoryCursor() - 1, *target);
}

void CEdTouchCurveData::PeekRedo(CEdTouchCurveData* target) const
{
    if (target)
        PeekSnapshot(GetHistoryCursor() + 1, *target);
}

bool CEdTouchCurveData::IsEqual(const CEdTouchCurveData* other) const
{
    // Only the name and the 128 entries are compared; the reserved value is not.
    if (!other || other->GetName() != m_name)
        return false;
    for (int in = 0; in < kEntryCount; ++in) {
        if (other->GetPoint(in) != m_points[static_cast<std::size_t>(in)])
            return false;
    }
    return true;
}

int CEdTouchCurveData::GetPoint(int in) const
{
    return in >= 0 && in < kEntryCount ? m_points[static_cast<std::size_t>(in)] : kNoPoint;
}

void CEdTouchCurveData::SetPoint(int in, int out)
{
    if (in >= 0 && in < kEntryCount)
        m_points[static_cast<std::size_t>(in)] = out;
}

bool CEdTouchCurveData::HasValidPoints() const
{
    for (int out : m_points) {
        if (out != kNoPoint && (out < 0 || out > 127))
            return false;
    }
    // Both ends must hold a point as well, so a table of only kNoPoint entries is not valid.
    return m_points.front() != kNoPoint && m_points.back() != kNoPoint;
}
