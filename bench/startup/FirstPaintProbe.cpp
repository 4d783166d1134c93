/*
 * Installs an application-wide event filter that waits for the chosen window's first paint, then
 * prints the peak resident memory and ends the process at once.
 */
#include "FirstPaintProbe.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
class CFirstPaintFilter : public QObject
{
public:
    explicit CFirstPaintFilter(std::function<bool(QObject*)> isWindow) : m_isWindow(std::move(isWindow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_seen keeps later paints from queuing a second report before the exit runs.
        if (event->type() == QEvent::Paint && !m_seen && m_isWindow(watched)) {
            m_seen = true;
            // The window's children paint in the same pass; the queued call runs once it is on screen.
            QTimer::singleShot(0, [] {
                std::printf("peak_rss_kb %ld\n", PeakResidentKb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        // Returning false lets every event, the paint included, go on to its receiver.
        return false;
    }

private:
    std::function<bool(QObject*)> m_isWindow;
    bool m_seen = false;
};
} // namespace

void InstallFirstPaintProbe(std::function<bool(QObject*)> isWindow)
{
    QCoreApplication::instance()->installEventFilter(new CFirstPaintFilter(std::move(isWindow)));
}
