#include "EdAccessible.h"

#include "EdEditorStatic.h"
#include "EdGraphView.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgPower.h"
#include "EdOutputButton.h"
#include "EdTextStatic.h"

#include <QAccessibleWidget>

namespace {

std::function<void(QAccessibleEvent&)>& Observer()
{
    static std::function<void(QAccessibleEvent&)> observer;
    return observer;
}

QString NameOf(const QWidget* widget, const QString& ownText)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return ownText.isEmpty() ? widget->toolTip() : ownText;
}

// Image buttons: a push button, or a switch that keeps its state (the routing switches, and
// buttons shown active such as the current channel or memory).
class CEdAccessibleImgButton : public QAccessibleWidget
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
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Button()->click();
    }

private:
    static QAccessible::Role RoleOf(const CEdImgButton* button)
    {
        if (qobject_cast<const CEdOutputButton*>(button))
            return QAccessible::CheckBox;
        return button->IsChoice() ? QAccessible::RadioButton : QAccessible::Button;
    }
    CEdImgButton* Button() const { return static_cast<CEdImgButton*>(widget()); }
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
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> m_ownText;
};

// A graph drawn by its window: named by the window (its caption), its value is what is selected.
class CEdAccessibleGraph : public QAccessibleWidget
{
public:
    explicit CEdAccessibleGraph(CEdGraphView* graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOf(widget(), QString());
        if (t == QAccessible::Description || t == QAccessible::Value)
            return static_cast<const CEdGraphView*>(widget())->GetValueText();
        return QAccessibleWidget::text(t);
    }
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
        return new CEdAccessibleStatic(power, QAccessible::Indicator, [] { return QString(); });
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
    widget->setAccessibleDescription(description);
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    EdAnnounce(changed);
}
