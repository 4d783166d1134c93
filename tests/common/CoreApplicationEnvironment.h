#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// A QCoreApplication for the whole test program: timers need an event dispatcher, even where
// the tests fire them by hand. Including this header registers it once.
class CoreApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tovin_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

[[maybe_unused]] inline ::testing::Environment* const kCoreApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);
