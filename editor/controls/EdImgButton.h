#pragma once

#include "EdImg.h"

#include <QAbstractButton>

#include <optional>

// A button drawn from a horizontal strip of frames: normal, active, highlighted, disabled.
// Which states a strip can show depends on its frame count, so the setters ignore states the
// strip has no frame for. The enabled look is only a look: the button keeps sending clicked().
// Tab gives it the keyboard focus, shown as an accent outline; Space or Return then press it.
class CEdImgButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CEdImgButton(QWidget* parent = nullptr);

    virtual void Draw(QPainter& painter);
    //! Loads the strip and splits it into frameCount frames (at least one).
    virtual bool LoadImages(unsigned id, int frameCount);
    virtual void SetActive(bool active);
    virtual void SetEnabledLook(bool enabledLook);
    virtual void SetHighlight(bool highlighted);
    virtual bool IsActive() const { return m_active; }
    virtual bool IsEnabledLook() const { return m_enabledLook; }
    virtual bool IsHighlighted() const { return m_highlighted; }
    //! One of a set of buttons of which one is active (a channel): assistive technology hears
    //! a radio button, checked while active.
    void SetChoice(bool choice) { m_choice = choice; }
    bool IsChoice() const { return m_choice; }
    //! A switch that stays on or off (a check box): assistive technology hears a check box,
    //! checked while active.
    void SetSwitch(bool isSwitch) { m_switch = isSwitch; }
    bool IsSwitch() const { return m_switch; }
    //! A number the button changes (a pedal's controller for its arrows), told to assistive
    //! technology as the button's value; a change is announced.
    void SetAccessibleValue(int value, int minimum, int maximum);
    struct AccessibleValue
    {
        int value = 0;
        int minimum = 0;
        int maximum = 0;
    };
    const std::optional<AccessibleValue>& GetAccessibleValue() const { return m_value; }
    //! (0, 0, frame width, image height); empty without an image.
    virtual QRect GetFrameRect() const;

    QSize sizeHint() const override { return GetFrameRect().size(); }
    int GetFrameCount() const { return m_frameCount; }

protected:
    //! The frame Draw shows for the current state.
    virtual int CurrentFrame() const;
    void DrawFrame(QPainter& painter, int index) const;
    //! The outline a button shows while it has the keyboard focus.
    void DrawFocusRing(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CEdImg m_image;
    bool m_highlighted = false;
    bool m_active = false;
    bool m_enabledLook = true;
    bool m_choice = false;
    bool m_switch = false;
    std::optional<AccessibleValue> m_value;
    bool m_tracking = false;
    int m_frameCount = 1;
};
