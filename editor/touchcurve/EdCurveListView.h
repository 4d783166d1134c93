#pragma once

#include <QWidget>

#include <functional>

class CEdCurveChooser;

// The strip of curve tiles as one control. The window paints the tiles; this lies over them,
// lets the mouse through, takes the keyboard focus (Tab, or the screen when it is shown) so that
// the arrow keys have a place, and draws the focus outline. Assistive technology hears a list
// with one item per curve (EdAccessibleCurveList.cpp), the chosen one selected and, while the
// list has the focus, focused.
class CEdCurveListView : public QWidget
{
    Q_OBJECT

public:
    //! tileRect: a tile's rectangle in the parent's pixels at the present scroll offset.
    CEdCurveListView(CEdCurveChooser& chooser, std::function<QRect(int)> tileRect, QWidget* parent);

    CEdCurveChooser& Chooser() const { return m_chooser; }
    //! Tile `index` in this widget's pixels.
    QRect TileRect(int index) const;
    //! The chosen entry moved to `index`: told once, as the focused item while the list has the
    //! focus, else as the new selection.
    void AnnounceChoice(int index);
    //! Entry `index` has another name.
    void AnnounceRename(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CEdCurveChooser& m_chooser;
    std::function<QRect(int)> m_tileRect;
    bool m_outlined = false;
};
