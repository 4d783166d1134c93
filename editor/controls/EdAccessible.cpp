#include "EdAccessible.h"

#include "EdAccessibleLabel.h"
#include "EdEditorStatic.h"
#include "EdGraphView.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgPower.h"
#include "EdOutputButton.h"
#include "EdTextStatic.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

std::function<void(QAccessibleEvent&)>& Observer()
{
    static std::function<void(QAccessibleEvent&)> observer;
    return observer;
}

struct Attention
{
    QPointer<QWidget> control;
    // Where the keyboard focus rested when the attention moved: valid while it stays there.
    QPointer<QWidget> focus;
};

Attention& CurrentAttention()
{
    static Attention attention;
    return attention;
}

// A widget that takes input itself, as opposed to a screen or window the focus rests on.
bool IsControl(const QWidget* widget)
{
    return widget && (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
                      qobject_cast<const CEdGraphView*>(widget) || qobject_cast<const CEdImgPower*>(widget));
}

QString NameOf(const QWidget* widget, const QString& ownText)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return ownText.isEmpty() ? widget->toolTip() : ownText;
}

// Image buttons: a push button, or a switch that keeps its state (the routing switches, and
// buttons shown active such as the current channel or memory).
class CEdAccessibleImgButton : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CEdAccessibleImgButton(CEdImgButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // Asked each time: the window may make a button a choice after the interface was made.
    QAccessible::Role role() const override { return RoleOf(Button()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), Button()->text());
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = role() == QAccessible::CheckBox || role() == QAccessible::RadioButton;
        s.checked = Button()->IsActive();
        s.pressed = Button()->isDown();
        if (!Button()->IsEnabledLook())
            s.disabled = true;
        if (EdHasAttention(widget()))
            s.focused = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && Button()->GetAccessibleValue())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value of a button that changes a number; read only: the button itself steps it.
    QVariant currentValue() const override { return Value().value; }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Value().maximum; }
    QVariant minimumValue() const override { return Value().minimum; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Button()->click();
    }

private:
    static QAccessible::Role RoleOf(const CEdImgButton* button)
    {
        if (button->IsSwitch() || qobject_cast<const CEdOutputButton*>(button))
            return QAccessible::CheckBox;
        return button->IsChoice() ? QAccessible::RadioButton : QAccessible::Button;
    }
    CEdImgButton* Button() const { return static_cast<CEdImgButton*>(widget()); }
    CEdImgButton::AccessibleValue Value() const
    {
        return Button()->GetAccessibleValue().value_or(CEdImgButton::AccessibleValue{});
    }
};

// Pictures and captions: what they show, as text or as a named graphic.
class CEdAccessibleStatic : public QAccessibleWidget
{
public:
    CEdAccessibleStatic(QWidget* widget, QAccessible::Role role, std::function<QString()> ownText)
        : QAccessibleWidget(widget, role), m_ownText(std::move(ownText))
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), m_ownText());
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        // A value box named by the window: its text is its value.
        if (t == QAccessible::Value && !widget()->accessibleName().isEmpty())
            return m_ownText();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> m_ownText;
};

// A graph drawn by its window: named by the window (its caption), its value is what is selected.
class CEdAccessibleGraph : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CEdAccessibleGraph(CEdGraphView* graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), QString());
        if (t == QAccessible::Description || t == QAccessible::Value)
            return Graph()->GetValueText();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The number edited at the selection; the keys and the mouse change it, not this interface.
    QVariant currentValue() const override
    {
        return Graph()->GetValue() ? QVariant(*Graph()->GetValue()) : QVariant(Graph()->GetValueText());
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Graph()->GetMaximum(); }
    QVariant minimumValue() const override { return Graph()->GetMinimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    const CEdGraphView* Graph() const { return static_cast<const CEdGraphView*>(widget()); }
};

// The auto power-off indicator: a button that opens the menu of its choices.
class CEdAccessiblePower : public QAccessibleWidget
{
public:
    explicit CEdAccessiblePower(CEdImgPower* power) : QAccessibleWidget(power, QAccessible::ButtonMenu) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), QString());
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            static_cast<CEdImgPower*>(widget())->Activate();
    }
};

// What a window paints itself, told as text or as a progress bar.
class CEdAccessibleLabelInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CEdAccessibleLabelInterface(CEdAccessibleLabel* label) : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QAccessible::Role role() const override
    {
        return Label()->GetProgress() ? QAccessible::ProgressBar : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), Label()->GetText());
        if (t == QAccessible::Value && Label()->GetProgress())
            return QStringLiteral("%1%").arg(*Label()->GetProgress() * 100 / Label()->GetMaximum());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && Label()->GetProgress())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Label()->GetProgress().value_or(0); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Label()->GetMaximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const CEdAccessibleLabel* Label() const { return static_cast<const CEdAccessibleLabel*>(widget()); }
};

// Rules, bands and the markers of where a graph is drawn: nothing to say, so passed over.
class CEdAccessibleDecoration : public QAccessibleWidget
{
public:
    explicit CEdAccessibleDecoration(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Separator) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // The screens and bars of the main window: panels, read by their names.
    if (object->isWidgetType() && object->property(kEdPanelProperty).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    if (auto* button = qobject_cast<CEdImgButton*>(object))
        return new CEdAccessibleImgButton(button);
    if (auto* caption = qobject_cast<CEdTextStatic*>(object))
        return new CEdAccessibleStatic(caption, QAccessible::StaticText, [caption] { return caption->text(); });
    if (auto* graph = qobject_cast<CEdGraphView*>(object))
        return new CEdAccessibleGraph(graph);
    if (auto* marker = qobject_cast<CEdEditorStatic*>(object))
        return new CEdAccessibleDecoration(marker);
    if (auto* picture = qobject_cast<CEdImgPicture*>(object)) {
        if (picture->IsDecoration())
            return new CEdAccessibleDecoration(picture);
        // A picture with text on it (a name bar, a value box) reads as that text.
        const auto role = picture->text().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
        return new CEdAccessibleStatic(picture, role, [picture] { return picture->text(); });
    }
    if (auto* power = qobject_cast<CEdImgPower*>(object))
        return new CEdAccessiblePower(power);
    if (auto* label = qobject_cast<CEdAccessibleLabel*>(object))
        return new CEdAccessibleLabelInterface(label);
    return nullptr;
}

} // namespace

void EdInstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    static_cast<void>(installed);
}

void EdAnnounce(QAccessibleEvent& event)
{
    if (Observer())
        Observer()(event);
    QAccessible::updateAccessibility(&event);
}

void EdSetAccessibilityObserver(std::function<void(QAccessibleEvent&)> observer)
{
    Observer() = std::move(observer);
}

void EdSetAccessibleDescription(QWidget* widget, const QString& description)
{
    if (!widget || widget->accessibleDescription() == description)
        return;
    // Qt announces the new description itself: only the observer still has to hear of it.
    widget->setAccessibleDescription(description);
    if (Observer()) {
        QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
        Observer()(changed);
    }
}

void EdAnnounceAttention(QWidget* control)
{
    if (!control)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == control)
        return;
    CurrentAttention() = Attention{control, focus};
    QAccessibleEvent focused(control, QAccessible::Focus);
    EdAnnounce(focused);
}

bool EdHasAttention(const QWidget* control)
{
    const Attention& attention = CurrentAttention();
    return control && attention.control == control && attention.focus && attention.focus == QApplication::focusWidget();
}

void EdFollowChange(QWidget* changed, const QList<QWidget*>& group)
{
    if (!changed || !changed->isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == changed)
        return;
    // On one of the group, or on another control of the same screen whose keys made the change:
    // the focus follows it.
    const bool sameScreen =
        focus && IsControl(focus) && changed->parentWidget() && changed->parentWidget()->isAncestorOf(focus);
    if (focus && (group.contains(focus) || sameScreen)) {
        changed->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsControl(focus))
        EdAnnounceAttention(changed);
}

void EdOpenContextMenuByKey(QWidget* control)
{
    if (!control)
        return;
    const QPoint at = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
    QCoreApplication::sendEvent(control, &event);
}
