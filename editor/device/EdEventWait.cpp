/*
 * Polls `done` every 5 ms in a local event loop until it holds or the deadline passes.
 */
#include "EdEventWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

bool EdWaitForEvents(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QDeadlineTimer deadline(timeoutMs);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Asked again, since the loop may have ended on the deadline.
    return done();
}
