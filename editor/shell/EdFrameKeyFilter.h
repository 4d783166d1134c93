#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

// Watches the keys of the main frame's window before any of its widgets sees them: every key
// goes to the shown screen first, whichever control has the focus; a key that gives a frame
// command then runs it and goes no further. Keys typed into an edit belong to the edit alone,
// and so do Space, Return and Tab to a skin button that has the focus.
class CEdFrameKeyFilter : public QObject
{
    Q_OBJECT

public:
    struct Target
    {
        std::function<void(QKeyEvent*)> keyDown;
        std::function<void(QKeyEvent*)> keyUp;
        std::function<void(int command)> command;
    };

    CEdFrameKeyFilter(Target target, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Target m_target;
};
