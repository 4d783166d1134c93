#pragma once

#include "EdOffsetWnd.h"
#include "FakeFrameServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

// A stand-in main frame hosting the offset window at the size the real frame gives it.
class OffsetTestFrame : public FakeFrameServices
{
public:
    static constexpr int kWidth = 595;
    static constexpr int kHeight = 450;

    OffsetTestFrame() : FakeFrameServices(1), window(new CEdOffsetWnd(this))
    {
        resize(kWidth, kHeight);
        window->setGeometry(0, 0, kWidth, kHeight);
        // Shown, as the frame shows it: a hidden widget gets its resize (the layout) only when shown.
        show();
    }

    CEdOffsetWnd* window;
};

// The window point that hits (key, value): the middle of the key's column, the first pixel row of
// the value's band.
inline QPoint PointOf(const CEdOffsetWnd& window, int key, int value)
{
    const CEdOffsetPlotGeometry plot = window.GetPlotGeometry();
    const int x = static_cast<int>(plot.ColumnLeft(key) + plot.ColumnWidth() / 2);
    for (int y = plot.Bounds().top() - 2; y <= plot.Bounds().bottom() + 2; ++y) {
        int k = -1;
        int v = 0;
        if (plot.HitTest(x, y, &k, &v) && k == key && v == value)
            return {x, y};
    }
    return {-1000, -1000};
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void MoveTo(QWidget* target, QPoint point, bool leftDown = false,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseMove, point, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton, modifiers);
}

inline void Press(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
}

inline void Release(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
}

// A drag through the given points, with the pointer arriving at the first one before the press.
inline void Drag(CEdOffsetWnd* window, const std::vector<QPoint>& points,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    MoveTo(window, points.front(), false, modifiers);
    Press(window, points.front(), modifiers);
    for (std::size_t i = 1; i < points.size(); ++i)
        MoveTo(window, points[i], true, modifiers);
    Release(window, points.back(), modifiers);
}

inline void KeyPress(CEdOffsetWnd* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int repeats = 0)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    window->KeyDown(&down);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, QString(), true);
        window->KeyUp(&up);
        QKeyEvent again(QEvent::KeyPress, key, modifiers, QString(), true);
        window->KeyDown(&again);
    }
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    window->KeyUp(&up);
}

inline std::uint32_t NoteMessage(unsigned status, int note, int velocity)
{
    return status | (static_cast<std::uint32_t>(note) << 8) | (static_cast<std::uint32_t>(velocity) << 16);
}
