#pragma once

#include <QWidget>

#include <functional>
#include <optional>

// The frame of a graph that the window beneath draws. It paints nothing but its focus outline
// and lets the mouse through. It takes the keyboard focus, so the keys with which the window
// edits the graph have a place to be typed, and it tells assistive technology what the graph
// shows now (the selected point or key and its value).
class CEdGraphView : public QWidget
{
    Q_OBJECT

public:
    explicit CEdGraphView(QWidget* parent = nullptr);

    //! What the graph shows now, in one line, and the number it edits there (none for several
    //! keys); a change is announced as a new description and value.
    void SetValueText(const QString& text, std::optional<int> value = std::nullopt);
    QString GetValueText() const { return m_valueText; }
    std::optional<int> GetValue() const { return m_value; }
    void SetValueRange(int minimum, int maximum);
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool IsFocusOutlined() const { return hasFocus() && m_outlined; }
    //! Asked when Tab (forward) or Shift+Tab would take the focus away: true keeps the focus
    //! here, because the window used the key inside the graph.
    void SetTabKeeper(std::function<bool(bool forward)> keeper) { m_tabKeeper = std::move(keeper); }

protected:
    //! Where the focus outline goes, in this widget's pixels.
    virtual QRect FocusRect() const { return rect(); }

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Only focus that the keyboard brought is outlined: the window gives its graph the focus
    // when it is shown, and the mouse user has no need of the outline then.
    bool m_outlined = false;
    QString m_valueText;
    std::optional<int> m_value;
    int m_minimum = 0;
    int m_maximum = 127;
    std::function<bool(bool forward)> m_tabKeeper;
};
