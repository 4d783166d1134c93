#pragma once

#include <functional>

//! Runs work on a thread of its own while the calling GUI thread keeps painting and running its
//! timers; input to the windows waits until the work is done, so nothing starts a second
//! operation meanwhile. Without an application, or off the GUI thread, work runs in place.
void EdWaitWithoutFreezing(const std::function<void()>& work);
