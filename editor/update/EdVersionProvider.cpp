/*
 * Cuts version texts for the providers: EdMajorMinor keeps the first two dot-separated parts, and
 * EdDriverVersionOf keeps the text before the second dot.
 */
#include "EdVersionProvider.h"

#include <QStringList>

QString EdMajorMinor(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // "1", "1." and ".5" all give empty.
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return {};
    return parts[0] + QLatin1Char('.') + parts[1];
}

QString EdDriverVersionOf(const QString& productVersion)
{
    // The text before the second dot: "1.10.0.0" gives "1.10", "2.1" nothing.
    const qsizetype first = productVersion.indexOf(QLatin1Char('.'));
    const qsizetype second = first < 0 ? -1 : productVersion.indexOf(QLatin1Char('.'), first + 1);
    return second < 0 ? QString() : productVersion.left(second);
}
