#pragma once

#include "EdTouchCurveEditWnd.h"
#include "FakeFrameServices.h"
#include "Qjx1Instrument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

// A stand-in main frame hosting the curve editor at the size the real frame gives it (its whole
// client area). It records every message sent and, when the test plugs one in, hands each to the
// simulated instrument's protocol engine, so a test can read back what the instrument holds.
class CurveEditTestFrame : public FakeFrameServices
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    CurveEditTestFrame() : FakeFrameServices(3), window(new CEdTouchCurveEditWnd(this))
    {
        resize(kWidth, kHeight);
        window->setGeometry(0, 0, kWidth, kHeight);
        window->SetClock([this] { return now; });
        onSend = [this](const CEdSysExMessage& message) {
            if (instrument)
                instrument->Receive(message.bytes);
        };
        // Shown, as the frame shows it: a hidden widget gets its layout only when shown.
        show();
    }

    // The instrument's table of its current memory.
    std::array<int, 128> InstrumentCurve() const
    {
        const Qjx1State& state = instrument->State();
        return state.memories[static_cast<std::size_t>(state.currentMemory)].curve;
    }

    // An instrument whose current memory holds `table`, as after a synchronisation.
    void PlugInstrument(const CEdTouchCurveData::Table& table)
    {
        instrument.emplace();
        Qjx1State& state = instrument->MutableState();
        state.memories[static_cast<std::size_t>(state.currentMemory)].curve = table;
    }

    CEdTouchCurveEditWnd* window;
    std::int64_t now = 1'000'000;
    std::optional<Qjx1Instrument> instrument;
};

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void MoveTo(QWidget* target, QPoint point, bool leftDown = false)
{
    SendMouse(target, QEvent::MouseMove, point, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton);
}

inline void Press(QWidget* target, QPoint point)
{
    SendMouse(target, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
}

inline void Release(QWidget* target, QPoint point)
{
    SendMouse(target, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

inline void Click(CEdTouchCurveEditWnd* window, QPoint point)
{
    MoveTo(window, point);
    Press(window, point);
    Release(window, point);
}

// Press at the first grid position, move through the others, release at the last.
inline void Drag(CEdTouchCurveEditWnd* window, const std::vector<QPoint>& points)
{
    MoveTo(window, points.front());
    Press(window, points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        MoveTo(window, points[i], true);
    Release(window, points.back());
}

// As the platform delivers a double click: press, release, double click, release.
inline void DoubleClick(CEdTouchCurveEditWnd* window, QPoint point)
{
    Click(window, point);
    SendMouse(window, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
    Release(window, point);
}

// A key pressed and released, held for `repeats` auto-repeats in between, as the frame
// forwards it.
inline void KeyPress(CEdTouchCurveEditWnd* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     int repeats = 0)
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

// A curve with the end points and the given inner points.
inline void SetInnerPoints(CEdTouchCurveData& curve, std::initializer_list<std::pair<int, int>> points)
{
    curve.Reset();
    for (const auto& [in, out] : points)
        curve.SetPoint(in, out);
}
