#include "EdWaitWithoutFreezing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

void EdWaitWithoutFreezing(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done = false;
    std::thread worker([&work, &loop, &done] {
        work();
        done = true;
        // Queued: the quit arrives even when the loop has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop may be left early (the application quitting): the work is still waited for.
    while (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}
