/*
 * Exposes the curve list view to assistive technology through a Qt accessibility factory. For a
 * CEdCurveListView the factory makes a list interface with one child per library entry. The
 * children are created when first asked for and registered by index. Each item reads its name,
 * description, geometry and state through the view's chooser and library at the moment it is
 * asked, so it always reflects the entry now at its place. The single press action chooses the
 * tile, as a click does.
 */
#include "EdAccessibleCurveList.h"

#include "EdAccessibleTexts.h"
#include "EdCurveChooser.h"
#include "EdCurveListView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWindow>

namespace {

// An item counts as valid only while this returns an entry for its index.
const CEdTouchCurveInfo* EntryOf(const CEdCurveListView& view, int index)
{
    return view.Chooser().Library().GetEntry(index);
}

// One curve of the list. Items are kept by place, not by entry: a name or kind read from an item
// is that of the entry now at its place. The list's interface deletes its items before the view
// goes, so the view outlives them.
class CEdAccessibleCurveItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CEdAccessibleCurveItem(CEdCurveListView& view, int index) : m_view(view), m_index(index) {}

    bool isValid() const override { return EntryOf(m_view, m_index) != nullptr; }
    QObject* object() const override { return nullptr; }
    // The window handle is that of the view's top-level widget.
    QWindow* window() const override { return m_view.window()->windowHandle(); }
    // Qt's lookup for the view goes through the factory below, so the parent is the list
    // interface.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return EdCurveItemName(m_view, m_index);
        if (t == QAccessible::Description)
            return EdCurveItemDescription(m_view, m_index);
        return {};
    }

    QRect rect() const override
    {
        // TileRect is in view coordinates. Accessibility expects screen coordinates, so its
        // top-left corner is mapped to global.
        const QRect tile = m_view.TileRect(m_index);
        return QRect(m_view.mapToGlobal(tile.topLeft()), tile.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Selected and focused both follow the chooser's choice for the current memory; there is
        // no separate accessible selection.
        const bool chosen = m_view.Chooser().GetChoice() == m_index;
        s.selectable = true;
        s.focusable = true;
        s.selected = chosen;
        s.focused = chosen && m_view.hasFocus();
        // Read-only mirrors the chooser's IsEditable, so a locked entry is announced as one.
        s.readOnly = !m_view.Chooser().IsEditable(m_index);
        // A tile on another page is out of sight until the page scrolls to it.
        if (!m_view.rect().intersects(m_view.TileRect(m_index)))
            s.offscreen = true;
        if (!m_view.isVisible())
            s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the only extra interface offered; every other type gives null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Choosing the curve, as a click on its tile does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // A press on an item whose place no longer exists does nothing.
        if (action == pressAction() && isValid())
            m_view.Chooser().ChooseTile(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CEdCurveListView& m_view;
    int m_index;
};

// The list: its items are made on demand and kept, registered, while their place exists.
class CEdAccessibleCurveList : public QAccessibleWidget
{
public:
    explicit CEdAccessibleCurveList(CEdCurveListView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~CEdAccessibleCurveList() override
    {
        // Each registered item is deleted with the list, so no item is left holding a reference to
        // the view.
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return View()->accessibleName().isEmpty() ? EdSpokenText(EdSpoken::CurveList) : View()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // The child count is read from the library on every call, so it follows additions and
    // deletions without needing an update.
    int childCount() const override { return View()->Chooser().Library().GetCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A cached id is reused while Qt still knows it. Otherwise a new item is made and
        // registered under the same index, replacing the stale id.
        if (const auto found = m_items.constFind(index); found != m_items.constEnd()) {
            if (QAccessibleInterface* item = QAccessible::accessibleInterface(*found))
                return item;
        }
        auto* item = new CEdAccessibleCurveItem(*View(), index);
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        // Without a choice the index is negative, and child() returns null for it.
        return View()->hasFocus() ? child(View()->Chooser().GetChoice()) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The hit test converts the point to view coordinates and checks the tiles in order. The
        // first tile that contains it wins.
        const QPoint local = View()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (View()->TileRect(i).contains(local))
                return child(i);
        }
        return nullptr;
    }

private:
    CEdCurveListView* View() const { return static_cast<CEdCurveListView*>(widget()); }

    // The cache is mutable because child(), a const method, fills it.
    mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<CEdCurveListView*>(object))
        return new CEdAccessibleCurveList(view);
    return nullptr;
}

} // namespace

void EdInstallCurveListAccessibility()
{
    // The static initialiser installs the factory once per process, however many lists call this.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    static_cast<void>(installed);
}

QString EdCurveItemName(const CEdCurveListView& view, int index)
{
    const CEdTouchCurveInfo* entry = EntryOf(view, index);
    // An entry without curve data gives an empty name, the same as a missing entry.
    return entry && entry->data ? entry->data->GetName() : QString();
}

QString EdCurveItemDescription(const CEdCurveListView& view, int index)
{
    const CEdTouchCurveInfo* entry = EntryOf(view, index);
    if (!entry)
        return {};
    QStringList parts;
    parts << EdSpokenText(entry->kind == CEdTouchCurveInfo::Factory ? EdSpoken::FactoryCurve : EdSpoken::UserCurve);
    if (!view.Chooser().IsEditable(index))
        parts << EdSpokenText(EdSpoken::Locked);
    // The place is 1-based: index 3 of a 7-entry library reads as 4 of 7.
    parts << EdSpokenText(EdSpoken::PositionOf).arg(index + 1).arg(view.Chooser().Library().GetCount());
    return parts.join(QStringLiteral(", "));
}
