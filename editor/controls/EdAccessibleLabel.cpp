/*
 * Keeps the text or progress value that assistive technology reads for an area its window paints,
 * and announces a change only when the stored value really changes.
 */
#include "EdAccessibleLabel.h"

#include "EdAccessible.h"

#include <algorithm>

CEdAccessibleLabel::CEdAccessibleLabel(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CEdAccessibleLabel::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A static text's text is its name.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    EdAnnounce(changed);
}

void CEdAccessibleLabel::SetProgress(int value, int maximum)
{
    // A maximum of zero or less becomes 1, so the clamp always has a valid range: SetProgress(150,
    // 0) stores maximum 1 and progress 1.
    m_maximum = std::max(maximum, 1);
    value = std::clamp(value, 0, m_maximum);
    // An unset optional never equals an int, so the first call always announces.
    if (m_progress == value)
        return;
    m_progress = value;
    QAccessibleValueChangeEvent changed(this, value);
    EdAnnounce(changed);
}
