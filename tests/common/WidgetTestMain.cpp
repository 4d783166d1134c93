// main() for GoogleTest suites that need widgets: the tests' environment, then one QApplication
// (on the offscreen platform unless another is asked for), then the tests.
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ApplyTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
