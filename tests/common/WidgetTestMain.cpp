// main() for GoogleTest suites that need widgets: the tests' environment, then one QApplication
// (on the offscreen platform unless another is asked for), then the tests.
#include "TestEnvironment.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ApplyTestEnvironment();
    // Qt's own dialogs, which a test drives: a platform's native file dialog (Windows') runs a
    // loop of its own that no Qt timer of the test reaches.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    // Where Arial is missing (Qt's offscreen platform on Wine reads font files, not the system's
    // replacements), its metric twin draws it, as fontconfig's alias does on Linux.
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial")))
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
