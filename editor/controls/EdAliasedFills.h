#pragma once

#include <QPainter>

// Turns antialiasing off for the painter's lifetime in a scope and back as it was after: large
// fills on whole pixels cost a fraction of antialiased coverage and keep their edges crisp.
class CEdAliasedFills
{
public:
    explicit CEdAliasedFills(QPainter& painter)
        : m_painter(painter), m_antialiased(painter.testRenderHint(QPainter::Antialiasing))
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~CEdAliasedFills() { m_painter.setRenderHint(QPainter::Antialiasing, m_antialiased); }
    CEdAliasedFills(const CEdAliasedFills&) = delete;
    CEdAliasedFills& operator=(const CEdAliasedFills&) = delete;

private:
    QPainter& m_painter;
    bool m_antialiased;
};
