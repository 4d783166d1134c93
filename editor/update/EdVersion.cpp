/*
 * Compares, steps, validates and strips dot-separated version texts. Comparing and stepping both
 * go through Components, which drops empty parts, and LeadingNumber, which reads each part's
 * leading digits. So "1..05" and "1.05x" both compare as 1 then 5.
 */
#include "EdVersion.h"

#include <QStringList>

#include <cstdint>

namespace {

QStringList Components(const QString& version)
{
    return version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

// The number the component starts with; non-digits give 0, huge numbers saturate.
std::int64_t LeadingNumber(const QString& component)
{
    std::int64_t value = 0;
    for (const QChar c : component) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Growth stops at 10^12, so value * 10 + 9 never leaves int64.
        if (value < 1'000'000'000'000)
            value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

int CompareVersion(const QString& a, const QString& b)
{
    const QStringList left = Components(a);
    const QStringList right = Components(b);
    // The longer list wins once the common parts are equal: b "1.0.1" is higher than a "1.0", and
    // even "1.0" counts higher than "1".
    for (qsizetype i = 0;; ++i) {
        if (i >= right.size())
            return i >= left.size() ? 0 : -1;
        if (i >= left.size())
            return 1;
        const std::int64_t x = LeadingNumber(left[i]);
        const std::int64_t y = LeadingNumber(right[i]);
        // A lower number on b's side gives -1.
        if (y < x)
            return -1;
        if (y > x)
            return 1;
    }
}

bool IsNextMinorVersion(const QString& current, const QString& latest)
{
    const QStringList c = Components(current);
    const QStringList l = Components(latest);
    if (c.size() < 2 || l.size() < 2)
        return false;
    // Only the first two components count, so "1.6.3" to "1.7" is also a next minor version.
    return LeadingNumber(c[0]) == LeadingNumber(l[0]) && LeadingNumber(l[1]) == LeadingNumber(c[1]) + 1;
}

bool EdIsSafeVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > kEdMaxVersionLength)
        return false;
    bool previousWasDigit = false;
    for (const QChar c : version) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A dot is accepted only after a digit, which refuses leading and doubled dots; the final
        // return refuses a trailing dot.
        if (!digit && (c != QLatin1Char('.') || !previousWasDigit))
            return false;
        previousWasDigit = digit;
    }
    return previousWasDigit;
}

QString EdVersionDigits(const QString& version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    return digits;
}
