// Turns the owner's manual, kept as Markdown, into the PDF the about dialog opens. Its pictures
// are the program's own screenshots, taken by the build into <pictures folder>; a picture that
// is not there (a build without the simulated instrument) is left out with its line.
//   tovin_manual_pdf <manual.md> <pictures folder> <output.pdf>

#include "EdUiFont.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace {

// The screen pictures are 640 pixels wide; at this scale a page holds one with room for its
// text, and a dialog keeps the same scale as the window it was taken over. A dialog taken on
// its own is shown at full size, where its small print can still be read.
constexpr qreal kScale = 0.62;
constexpr int kWindowWidth = 640;

qreal ScaleOf(const QImage& image)
{
    return image.width() < kWindowWidth / 2 + 10 ? 1.0 : kScale;
}

// Sizes every picture at one scale, and removes the pictures that were not made.
void PlacePictures(QTextDocument& document, const QDir& pictures)
{
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                found.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    }
    // From the end, so that a removal moves no picture still to come.
    int missing = 0;
    for (auto picture = found.rbegin(); picture != found.rend(); ++picture) {
        QTextCursor cursor(&document);
        cursor.setPosition(picture->position);
        cursor.setPosition(picture->position + picture->length, QTextCursor::KeepAnchor);
        const QImage image(pictures.filePath(picture->format.name()));
        if (image.isNull()) {
            std::fprintf(stderr, "tovin_manual_pdf: no picture %s\n", qPrintable(picture->format.name()));
            cursor.removeSelectedText();
            ++missing;
            continue;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(picture->format.name()), image);
        picture->format.setWidth(image.width() * ScaleOf(image));
        picture->format.setHeight(image.height() * ScaleOf(image));
        cursor.setCharFormat(picture->format);
    }
    if (missing > 0)
        std::fprintf(stderr, "tovin_manual_pdf: %d pictures left out\n", missing);
}

// Every numbered chapter starts on a page of its own; the opening ones (the pictures of the
// screens, the first steps) follow the title.
void BreakPages(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString heading = block.text();
        if (block.blockFormat().headingLevel() != 2 || heading.isEmpty() || !heading.at(0).isDigit())
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovin_manual_pdf <manual.md> <pictures folder> <output.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QDir pictures(QString::fromLocal8Bit(argv[2]));

    QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setTitle(QStringLiteral("QJX Editor Owner's Manual"));
    writer.setCreator(QStringLiteral("QJX Editor"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));

    QTextDocument document;
    QFont font(EdUiFontFamily());
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #1a6fb5; } h2 { color: #1a6fb5; }"));
    document.setMarkdown(markdown);
    PlacePictures(document, pictures);
    BreakPages(document);
    document.print(&writer);
    return 0;
}
