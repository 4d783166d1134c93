// The yardstick: a bare Qt window of 640 x 480, shown and painted once. With --text it shows one
// line of text, which is what any window with words pays for the font system.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Touch curve"), &window))->move(20, 20);
    InstallFirstPaintProbe([&window](QObject* watched) { return watched == &window; });
    window.show();
    return QApplication::exec();
}
