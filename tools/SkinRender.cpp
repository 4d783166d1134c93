// Draws every skin image, at scale 1 and 2, into a folder and writes the resource list rcc
// compiles.
//   tovin_skin_render <folder> <id>...
// The ids are the build's list; they must match the catalogue exactly.

#include "EdUiFont.h"
#include "SkinCanvas.h"
#include "SkinCatalogue.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <set>

namespace {
int Fail(const QString& message)
{
    std::fprintf(stderr, "tovin_skin_render: %s\n", qPrintable(message));
    return 1;
}

// The skin bakes text into images: a fallback to some other face would ship silently.
bool FontIsTheEditors()
{
    const QString resolved = QFontInfo(QFont(EdUiFontFamily())).family();
    return resolved == QLatin1String("Segoe UI") || resolved == QLatin1String("Arial") ||
           resolved == QLatin1String("Liberation Sans");
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return Fail(QStringLiteral("usage: tovin_skin_render <folder> <id>..."));
    if (!FontIsTheEditors())
        return Fail(QStringLiteral("\"%1\" resolves to \"%2\"; install fonts-liberation (scripts/install-deps)")
                        .arg(EdUiFontFamily(), QFontInfo(QFont(EdUiFontFamily())).family()));

    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::set<unsigned> wanted;
    for (int i = 2; i < argc; ++i)
        wanted.insert(QString::fromLocal8Bit(argv[i]).toUInt());

    std::set<unsigned> drawn;
    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n  <qresource prefix=\"/skin\">\n";
    // The same drawing twice: at scale 1 for ordinary screens and at scale 2 ("<id>@2x.png") for
    // screens with twice the pixels.
    for (const int scale : {1, 2}) {
        skin::SetScale(scale);
        for (const skin::Entry& entry : skin::Catalogue()) {
            const QImage image = entry.draw();
            if (image.size() != entry.size * scale)
                return Fail(QStringLiteral("%1 at scale %2 is %3 x %4, not %5 x %6")
                                .arg(entry.id)
                                .arg(scale)
                                .arg(image.width())
                                .arg(image.height())
                                .arg(entry.size.width() * scale)
                                .arg(entry.size.height() * scale));
            const QString name = scale == 1 ? QStringLiteral("%1.png").arg(entry.id)
                                            : QStringLiteral("%1@%2x.png").arg(entry.id).arg(scale);
            if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
                return Fail(QStringLiteral("cannot write %1/%2").arg(folder, name));
            drawn.insert(entry.id);
            list << "    <file>" << name << "</file>\n";
        }
    }
    list << "  </qresource>\n</RCC>\n";
    if (drawn != wanted)
        return Fail(QStringLiteral("the build's id list and the catalogue differ"));

    QFile file(folder + QStringLiteral("/skin.qrc"));
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc.toUtf8()) < 0)
        return Fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    return 0;
}
