#pragma once

#include <functional>

// Runs a local event loop (user input held back) until `done` answers true or `timeoutMs`
// passes; answers `done` at the end.
bool EdWaitForEvents(const std::function<bool()>& done, int timeoutMs);
