#pragma once

#include <QObject>

#include <functional>

// Ends the program right after the first paint of the window `isWindow` picks: it prints the
// peak resident set to standard output ("peak_rss_kb N") and leaves with _Exit, so neither
// program's teardown is in what the benchmark measures.
void InstallFirstPaintProbe(std::function<bool(QObject*)> isWindow);
