/*
 * Shows the touch-curve library as a scrolling strip of tiles, three to a column, with a toolbar,
 * page dots and a live velocity overlay on the chosen tile. Every choice, rename, scroll, compare
 * and file exchange goes to the CEdCurveChooser member; the window only turns mouse, key, drag and
 * timer events into its calls. The chooser reports back through signals that ConnectChooser wires
 * to repaints, button looks and the rename field. The chooser must be connected before Load so its
 * first signals already reach the window.
 */
#include "EdTouchCurveSelectWnd.h"

#include "3PMemDC.h"
#include "EdAccessibleTexts.h"
#include "EdCurveListView.h"
#include "EdCurveTilePainter.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdNameEdit.h"
#include "EdScreenFocus.h"
#include "EdUiFont.h"
#include "EdVelocityViewPainter.h"
#include "EdWindowMessage.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>

namespace {
// Tiles fill a column from top to bottom before the next column starts, so tile index = column *
// kRows + row.
constexpr int kRows = 3;
// The strip runs from kStripTop down exactly three tile heights; TileAt treats y at or below this
// as outside.
constexpr int kStripBottom = kEdCurveTileHeight * kRows + CEdTouchCurveSelectWnd::kStripTop;
// Clicks right of here belong to the side panel with the next-page button.
constexpr int kClickRight = 494;
// Left and right margins that DrawSidePanels repaints over any tile scrolled past the strip's
// edges.
constexpr int kLeftPanelWidth = 41;
constexpr int kRightPanelLeft = 499;
// Page dots are kDotSize squares; a click counts within kDotSlack pixels around each.
constexpr int kDotSize = 9;
constexpr int kDotSlack = 2;

// Image resource ids handed to the button, picture and marker loaders.
enum ImageId : unsigned {
    kImgNew = 1010,
    kImgDuplicate = 1011,
    kImgEdit = 1012,
    kImgDelete = 1013,
    kImgNextPage = 1015,
    kImgSeparator = 1025,
    kImgSeparatorEdge = 1026,
    kImgReadOnly = 1056,
};

// Order matches the Text enum in the header; SetTexts replaces entries by that same index.
const char* const kDefaultTexts[] = {"New", "Duplicate", "Edit Touch Curve", "Delete Touch Curve", "Next", "Rename"};
constexpr int kTileHistogramDepth = 16;
constexpr int kTileMarkerRadius = 3;

// True only for the key with no modifier other than the keypad flag, so Ctrl+B or Shift+Esc do not
// count.
bool IsPlainKey(const QKeyEvent& event, int key)
{
    return event.key() == key && !(event.modifiers() & ~Qt::KeypadModifier);
}

// Collects local file paths from a drag; non-local URLs are dropped and no extension is checked
// here, so the import step decides what is a curve file.
QStringList CurveFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Vertical gradient over the given height; the side panels reuse it so they blend with the
// background behind them.
QLinearGradient BackgroundGradient(int height)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor::fromRgba(0xFFEEEEEE));
    gradient.setColorAt(1, QColor::fromRgba(0xFFCDCDCD));
    return gradient;
}

// Only the four arrow keys map to a library move; anything else yields nullopt.
std::optional<CEdCurveLibrary::Move> MoveOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return CEdCurveLibrary::Move::Left;
    case Qt::Key_Right:
        return CEdCurveLibrary::Move::Right;
    case Qt::Key_Up:
        return CEdCurveLibrary::Move::Up;
    case Qt::Key_Down:
        return CEdCurveLibrary::Move::Down;
    default:
        return std::nullopt;
    }
}
} // namespace

CEdTouchCurveSelectWnd::CEdTouchCurveSelectWnd(QWidget* parent) : QWidget(parent), m_chooser(*this)
{
    setObjectName(QStringLiteral("TouchCurveSelectWnd"));
    setMouseTracking(true);
    setAcceptDrops(true);
    // Fills m_texts with one default per Text entry so later lookups by index always find a value.
    for (const char* text : kDefaultTexts)
        m_texts.append(QString::fromLatin1(text));
    m_exchangeTexts = DefaultExchangeTexts();

    // Each button gets its image strip, is sized to one frame and calls the given member command
    // on click.
    auto makeButton = [this](unsigned image, int frames, const char* name, void (CEdTouchCurveSelectWnd::*command)()) {
        auto* button = new CEdImgButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->LoadImages(image, frames);
        button->resize(button->GetFrameRect().size());
        connect(button, &QAbstractButton::clicked, this, [this, command] { (this->*command)(); });
        return button;
    };
    m_newButton = makeButton(kImgNew, 4, "new", &CEdTouchCurveSelectWnd::OnNew);
    m_duplicateButton = makeButton(kImgDuplicate, 4, "duplicate", &CEdTouchCurveSelectWnd::OnDuplicate);
    m_editButton = makeButton(kImgEdit, 4, "edit", &CEdTouchCurveSelectWnd::OnEdit);
    m_deleteButton = makeButton(kImgDelete, 4, "delete", &CEdTouchCurveSelectWnd::OnDelete);
    m_nextPageButton = makeButton(kImgNextPage, 3, "nextPage", &CEdTouchCurveSelectWnd::OnNextPage);
    // Hidden until the chooser's nextPageShown signal says there is a further page.
    m_nextPageButton->hide();
    // The third separator uses the edge image; Layout places it between the other two.
    const unsigned separatorImages[] = {kImgSeparator, kImgSeparator, kImgSeparatorEdge};
    for (int i = 0; i < 3; ++i) {
        m_separators[i] = new CEdImgPicture(this);
        m_separators[i]->LoadImage(separatorImages[i]);
        m_separators[i]->SetDecoration(true);
        m_separators[i]->resize(m_separators[i]->GetImageRect().size());
    }
    m_readOnlyMarker.LoadFromResource(kImgReadOnly);
    m_list = new CEdCurveListView(
        m_chooser, [this](int index) { return GetTileRect(index); }, this);
    m_list->setObjectName(QStringLiteral("curveList"));
    // Tab as the toolbar reads, then the tiles and the page button.
    for (auto [first, second] : {std::pair<QWidget*, QWidget*>{m_newButton, m_duplicateButton},
                                 {m_duplicateButton, m_deleteButton},
                                 {m_deleteButton, m_editButton},
                                 {m_editButton, m_list},
                                 {m_list, m_nextPageButton}})
        setTabOrder(first, second);
    // Tooltips are set from the defaults now and refreshed whenever SetTexts replaces texts.
    UpdateTooltips();

    // Signals are connected before Load so whatever Load emits is already seen by the window.
    ConnectChooser();
    m_chooser.Load();
    // No curve is handed yet, so no entry is chosen for one.
    SetCommandLooks(m_chooser.CanAddEntry(), false);
}

CEdTouchCurveSelectWnd::~CEdTouchCurveSelectWnd()
{
    // m_renameEdit is a QPointer, so this is a no-op when no field is open or it was already
    // deleted.
    delete m_renameEdit;
    // The memory's curve (owned by the document, which outlives this window) goes into its
    // entry's file one last time, while the frame can still be asked.
    m_chooser.Close();
}

void CEdTouchCurveSelectWnd::ConnectChooser()
{
    // Tile changes repaint only the strip and dot band; list changes repaint the whole window.
    connect(&m_chooser, &CEdCurveChooser::tilesChanged, this, &CEdTouchCurveSelectWnd::InvalidateTiles);
    connect(&m_chooser, &CEdCurveChooser::listChanged, this, qOverload<>(&QWidget::update));
    connect(&m_chooser, &CEdCurveChooser::commandsChanged, this, &CEdTouchCurveSelectWnd::UpdateCommandButtons);
    connect(&m_chooser, &CEdCurveChooser::nextPageShown, m_nextPageButton, &QWidget::setVisible);
    // The frame's menu button stands in for a previous-page button on this screen.
    connect(&m_chooser, &CEdCurveChooser::previousPageShown, this, [this](bool shown) {
        if (IEdFrameServices* frame = EdGetParentFrame(this))
            frame->ShowMenuButton(shown);
    });
    connect(&m_chooser, &CEdCurveChooser::renameStarted, this, &CEdTouchCurveSelectWnd::OpenRenameField);
    connect(&m_chooser, &CEdCurveChooser::renameEnded, this, &CEdTouchCurveSelectWnd::CloseRenameField);
    connect(&m_chooser, &CEdCurveChooser::choiceChanged, m_list, &CEdCurveListView::AnnounceChoice);
    connect(&m_chooser, &CEdCurveChooser::entryRenamed, m_list, &CEdCurveListView::AnnounceRename);
    // Double-click or Edit on an editable entry leads here; the frame switches to the editing
    // screen.
    connect(&m_chooser, &CEdCurveChooser::editorRequested, this, [this] {
        if (IEdFrameServices* frame = EdGetParentFrame(this))
            frame->ShowScreen(EdScreen::TouchCurveEdit);
    });
}

IEdDeviceAccess* CEdTouchCurveSelectWnd::Device() const
{
    // Host interface for the chooser: the device comes from the enclosing frame.
    return EdGetFrameDevice(this);
}

std::optional<int> CEdTouchCurveSelectWnd::UserMemory() const
{
    // Without a parent frame there is no user memory, and the chooser gets nullopt.
    if (const IEdFrameServices* frame = EdGetParentFrame(this))
        return frame->GetUserMemory();
    return std::nullopt;
}

// ---- What the frame hands and asks for -----------------------------------------------------

void CEdTouchCurveSelectWnd::SetCurve(CEdTouchCurveData* curve, int mode)
{
    // The mode is one of the header's CurveMode values, passed straight through.
    m_chooser.SetCurve(curve, mode);
}

void CEdTouchCurveSelectWnd::SaveCurrentCurve()
{
    m_chooser.SaveCurrentCurve();
}

bool CEdTouchCurveSelectWnd::SendCurve()
{
    return m_chooser.SendCurve();
}

void CEdTouchCurveSelectWnd::RemoveUserCurves()
{
    m_chooser.RemoveUserCurves();
}

void CEdTouchCurveSelectWnd::OnNew()
{
    m_chooser.New();
}

void CEdTouchCurveSelectWnd::OnDuplicate()
{
    m_chooser.Duplicate();
}

void CEdTouchCurveSelectWnd::OnEdit()
{
    m_chooser.Edit();
}

void CEdTouchCurveSelectWnd::OnDelete()
{
    m_chooser.Delete();
}

void CEdTouchCurveSelectWnd::OnRename()
{
    m_chooser.Rename();
}

void CEdTouchCurveSelectWnd::OnNextPage()
{
    m_chooser.NextPage();
}

void CEdTouchCurveSelectWnd::OnPreviousPage()
{
    m_chooser.PreviousPage();
}

// ---- Drawing -------------------------------------------------------------------------------

void CEdTouchCurveSelectWnd::paintEvent(QPaintEvent* event)
{
    // Painting goes through an off-screen buffer limited to the damaged rectangle.
    C3PMemDC dc(this, event->rect());
    QPainter& painter = dc.Painter();
    // Order matters: background, tiles, the velocity overlay on the chosen tile, dots, then the
    // side panels last so they clip tiles scrolled past the strip edges.
    painter.fillRect(rect(), BackgroundGradient(height()));
    DrawTiles(painter);
    DrawVelocityView(painter);
    DrawPageDots(painter);
    DrawSidePanels(painter);
}

void CEdTouchCurveSelectWnd::DrawTiles(QPainter& painter)
{
    const int choice = GetChoice();
    const bool demo = m_chooser.DemoMode();
    const CEdCurveLibrary& library = m_chooser.Library();
    for (int i = 0; i < library.GetCount(); ++i) {
        const QRect tile = GetTileRect(i);
        // Tiles wholly left or right of the strip are not drawn, e.g. with a tile width of 150 and
        // scroll 300, tiles 0 to 5 end left of x 45.
        if (tile.right() < kStripLeft || tile.left() >= kStripRight)
            continue;
        CEdCurveTileState state;
        state.chosen = i == choice;
        state.hovered = i == m_hovered;
        // Editability depends on the entry's kind and on demo mode, matching what the chooser
        // allows.
        state.editable = CEdCurveLibrary::IsEditable(library.GetEntry(i)->kind, demo);
        EdDrawCurveTile(painter, tile, *library.GetCurveAt(i), state, m_readOnlyMarker);
    }
}

void CEdTouchCurveSelectWnd::DrawPageDots(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const int current = m_chooser.CurrentPage();
    for (int page = 0; page < m_chooser.PageCount(); ++page) {
        // The current page's dot uses the highlight colour, all others the grey one.
        painter.setBrush(QColor::fromRgba(page == current ? 0xFF0099FF : 0xFF999999));
        painter.drawEllipse(GetPageDotRect(page));
    }
    painter.restore();
}

void CEdTouchCurveSelectWnd::DrawSidePanels(QPainter& painter)
{
    const QLinearGradient gradient = BackgroundGradient(height());
    // Panels start 4 px above the strip so tile edges that spill upward are also covered.
    painter.fillRect(QRect(0, kStripTop - 4, kLeftPanelWidth, height()), gradient);
    painter.fillRect(QRect(kRightPanelLeft, kStripTop - 4, std::max(0, width() - kRightPanelLeft), height()), gradient);
}

void CEdTouchCurveSelectWnd::InvalidateTiles()
{
    // The strip is padded 4 px each way for tile borders; the second rectangle is the band above
    // it where the page dots stand.
    update(QRect(QPoint(kStripLeft, kStripTop), QPoint(kStripRight - 1, kStripBottom - 1)).adjusted(-4, -4, 4, 4));
    update(QRect(QPoint(45, 28), QPoint(419, 49)));
}

// ---- Geometry ------------------------------------------------------------------------------

QRect CEdTouchCurveSelectWnd::GetTileRect(int index) const
{
    // Example: index 7 is column 2, row 1, so its left is 45 + 2 tile widths minus the scroll
    // offset and its top is 50 + one tile height.
    const int column = index / kRows;
    const int row = index % kRows;
    return QRect(kStripLeft + kEdCurveTileWidth * column - m_chooser.ScrollOffset(),
                 kStripTop + kEdCurveTileHeight * row, kEdCurveTileWidth, kEdCurveTileHeight);
}

int CEdTouchCurveSelectWnd::TileAt(const QPoint& point) const
{
    // Points outside the strip, including the right side panel past kClickRight, hit no tile.
    if (point.x() < kStripLeft || point.x() > kClickRight || point.y() < kStripTop || point.y() >= kStripBottom)
        return -1;
    // The scroll offset is added back so the column counts from the first tile, not the visible
    // left edge.
    const int column = (point.x() - kStripLeft + m_chooser.ScrollOffset()) / kEdCurveTileWidth;
    const int row = (point.y() - kStripTop) / kEdCurveTileHeight;
    const int index = column * kRows + row;
    // A point in an empty slot past the last entry also returns -1.
    return index < GetCount() ? index : -1;
}

QRect CEdTouchCurveSelectWnd::GetPageDotRect(int page) const
{
    // Dots stand 15 px apart from x 48: page 2's dot is the 9 px square at (78, 28).
    return QRect(48 + 15 * page, 28, kDotSize, kDotSize);
}

// ---- Buttons and texts ---------------------------------------------------------------------

void CEdTouchCurveSelectWnd::resizeEvent(QResizeEvent*)
{
    // The rename field sits on a tile rectangle, so any open rename ends before the layout moves.
    m_chooser.EndRename();
    Layout();
}

void CEdTouchCurveSelectWnd::Layout()
{
    // One row at the top, each control against the one to its right, as the other screens'
    // toolbars stand.
    int x = width();
    // Each control is placed left of the previous one, so the calls below run from the right edge
    // leftward.
    auto place = [&x](QWidget* widget) {
        x -= widget->width();
        widget->move(x, 0);
    };
    // Read left to right the row becomes new, duplicate, delete, three separators, edit, matching
    // the tab order set in the constructor.
    place(m_editButton);
    place(m_separators[0]);
    place(m_separators[2]);
    place(m_separators[1]);
    place(m_deleteButton);
    place(m_duplicateButton);
    place(m_newButton);
    // The list view covers exactly the strip, so it takes focus and accessibility for the tiles.
    m_list->setGeometry(QRect(QPoint(kStripLeft, kStripTop), QPoint(kStripRight - 1, kStripBottom - 1)));
    // Next-page button sits at the right edge, centred vertically.
    m_nextPageButton->move(width() - m_nextPageButton->width(), (height() - m_nextPageButton->height()) / 2);
}

void CEdTouchCurveSelectWnd::UpdateTooltips()
{
    // value() returns an empty string for a missing index instead of failing.
    m_newButton->setToolTip(m_texts.value(kTextNew));
    m_duplicateButton->setToolTip(m_texts.value(kTextDuplicate));
    m_editButton->setToolTip(m_texts.value(kTextEdit));
    m_deleteButton->setToolTip(m_texts.value(kTextDelete));
    m_nextPageButton->setToolTip(m_texts.value(kTextNext));
}

void CEdTouchCurveSelectWnd::UpdateCommandButtons()
{
    // New and duplicate need room in the library; edit and delete need an editable chosen entry.
    SetCommandLooks(m_chooser.CanAddEntry(), m_chooser.IsEditable(GetChoice()));
}

void CEdTouchCurveSelectWnd::SetCommandLooks(bool room, bool editable)
{
    for (auto [button, enabled] : {std::pair{m_newButton, room}, std::pair{m_duplicateButton, room},
                                   std::pair{m_editButton, editable}, std::pair{m_deleteButton, editable}}) {
        // Only the look changes here; MakeContextMenu reads this look back to enable its matching
        // items.
        button->SetEnabledLook(enabled);
        button->update();
    }
}

QString CEdTouchCurveSelectWnd::GetValueText() const
{
    const int choice = GetChoice();
    // A choice of -1 yields no entry, so the text is empty.
    const CEdTouchCurveInfo* entry = Library().GetEntry(choice);
    if (!entry)
        return {};
    // The name the chosen tile shows, and where it stands in the library.
    const QString name = entry->data ? entry->data->GetName() : QString();
    // Example: choice 2 named "Soft" in a library of 12 reads "Soft (3/12)".
    return QStringLiteral("%1 (%2/%3)").arg(name).arg(choice + 1).arg(GetCount());
}

void CEdTouchCurveSelectWnd::showEvent(QShowEvent* event)
{
    // Focus rests on the tile list so arrow keys reach the chooser as soon as the screen shows.
    EdRestFocusOn(m_list);
    QWidget::showEvent(event);
}

void CEdTouchCurveSelectWnd::hideEvent(QHideEvent* event)
{
    // Leaving the screen leaves the instrument on the chosen curve.
    m_compareReleaseTimer.stop();
    // The release timer is stopped first so it cannot end the compare again after the screen is
    // gone.
    m_chooser.EndCompare();
    EdReleaseFocusWithin(this);
    QWidget::hideEvent(event);
}

void CEdTouchCurveSelectWnd::SetTexts(const QStringList& texts)
{
    // A null entry is one the text table has no line for: the default stays.
    for (int i = 0; i < kTextCount && i < texts.size(); ++i) {
        if (!texts[i].isNull())
            m_texts[i] = texts[i];
    }
    UpdateTooltips();
}

// ---- Mouse and context menu ----------------------------------------------------------------

void CEdTouchCurveSelectWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any open rename is ended first; whether that happened is passed on so the chooser can treat
    // the click accordingly.
    const bool closedRename = m_chooser.EndRename();
    const QPoint point = event->position().toPoint();
    // Page dots are checked before tiles, and a dot hit scrolls without touching the choice.
    for (int page = 0; page < m_chooser.PageCount(); ++page) {
        if (GetPageDotRect(page).adjusted(-kDotSlack, -kDotSlack, kDotSlack, kDotSlack).contains(point)) {
            m_chooser.ScrollToPage(page);
            return;
        }
    }
    m_chooser.ClickTile(TileAt(point), closedRename);
}

void CEdTouchCurveSelectWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_chooser.DoubleClickTile(TileAt(event->position().toPoint()));
}

void CEdTouchCurveSelectWnd::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHover(event->position().toPoint());
}

void CEdTouchCurveSelectWnd::leaveEvent(QEvent*)
{
    // A point outside the strip makes TileAt return -1, clearing the hover.
    UpdateHover(QPoint(-1, -1));
}

void CEdTouchCurveSelectWnd::UpdateHover(const QPoint& point)
{
    const int tile = TileAt(point);
    // Repaints only when the hovered tile actually changes, not on every mouse move.
    if (tile == m_hovered)
        return;
    m_hovered = tile;
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse-opened menu acts on the tile under the pointer; a keyboard-opened one acts on the
    // current choice.
    const int tile = event->reason() == QContextMenuEvent::Mouse ? TileAt(event->pos()) : GetChoice();
    // If the chooser refuses to choose the clicked tile, no menu opens; empty space (-1) still
    // gets one.
    if (tile >= 0 && !m_chooser.ChooseTile(tile))
        return;
    std::unique_ptr<QMenu> menu = MakeContextMenu(tile);
    // exec blocks until the menu closes; the unique_ptr then deletes it.
    menu->exec(event->globalPos());
}

std::unique_ptr<QMenu> CEdTouchCurveSelectWnd::MakeContextMenu(int tile)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setWindowTitle(EdSpokenText(EdSpoken::CurveMenu));
    auto add = [this, &menu](int text, const char* shortcut, bool enabled, void (CEdTouchCurveSelectWnd::*command)()) {
        // The shortcut follows a tab so the menu shows it right-aligned; it is text only, not a
        // bound shortcut.
        QAction* action = menu->addAction(m_texts.value(text) + QLatin1Char('\t') + QString::fromLatin1(shortcut));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    // Rename and Edit depend on the tile the menu is for, which may differ from what the buttons
    // reflect.
    const bool tileEditable = tile >= 0 && m_chooser.IsEditable(tile);
    add(kTextNew, "Ctrl+N", m_newButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnNew);
    add(kTextDuplicate, "Ctrl+D", m_duplicateButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnDuplicate);
    add(kTextDelete, "Delete", m_deleteButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnDelete);
    menu->addSeparator();
    add(kTextRename, "F2", tileEditable, &CEdTouchCurveSelectWnd::OnRename);
    menu->addSeparator();
    // Edit is offered only when the menu was opened on a tile.
    if (tile >= 0)
        add(kTextEdit, "Enter", tileEditable, &CEdTouchCurveSelectWnd::OnEdit);
    menu->addSeparator();
    auto addExchange = [this, &menu](int text, bool enabled, void (CEdTouchCurveSelectWnd::*command)()) {
        QAction* action = menu->addAction(m_exchangeTexts.value(text));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    addExchange(kTextImport, m_chooser.CanAddEntry(), &CEdTouchCurveSelectWnd::OnImport);
    // Export needs a chosen entry; Export All is always offered and the chooser handles an empty
    // set.
    addExchange(kTextExport, GetChoice() >= 0, &CEdTouchCurveSelectWnd::OnExport);
    addExchange(kTextExportAll, true, &CEdTouchCurveSelectWnd::OnExportAll);
    return menu;
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdTouchCurveSelectWnd::KeyDown(QKeyEvent* event)
{
    if (!event)
        return;
    // The compare runs while B is held: the first real press starts it and KeyUp schedules its
    // end.
    if (IsPlainKey(*event, kCompareKey)) {
        // A press right after a release is the key repeating (see KeyUp): B is still held.
        if (m_compareReleaseTimer.isActive())
            m_compareReleaseTimer.stop();
        else if (!event->isAutoRepeat())
            m_chooser.BeginCompare();
        return;
    }
    if (IsPlainKey(*event, kClearKey)) {
        ClearVelocityView();
        return;
    }
    // Arrow keys move the choice through the chooser; other keys do nothing here.
    if (const std::optional<CEdCurveLibrary::Move> move = MoveOf(*event))
        m_chooser.MoveKey(*move);
}

void CEdTouchCurveSelectWnd::KeyUp(QKeyEvent* event)
{
    // The platform repeats a held key as release/press pairs, and does not always mark them
    // (an X server whose repeats Qt does not recognise): a release ends the compare only when no
    // press follows within kCompareReleaseMs, or the instrument would flip curves at the repeat
    // rate.
    if (event && event->key() == kCompareKey && !event->isAutoRepeat()) {
        // A release while not comparing schedules nothing.
        if (m_chooser.IsComparing())
            m_compareReleaseTimer.start(kCompareReleaseMs, this);
        return;
    }
    // Releasing an arrow tells the chooser the move key is up.
    if (event && MoveOf(*event))
        m_chooser.MoveKeyReleased();
}

// ---- The name field ------------------------------------------------------------------------

void CEdTouchCurveSelectWnd::OpenRenameField(int index, const QString& name)
{
    // A new field per rename; CloseRenameField deletes it later.
    m_renameEdit = new CEdNameEdit(this);
    m_renameEdit->setObjectName(QStringLiteral("renameEdit"));
    m_renameEdit->setAccessibleName(m_texts.value(kTextRename));
    m_renameEdit->setFont(EdUiFontPixels(12));
    m_renameEdit->setFrame(true);
    m_renameEdit->setMaxLength(CEdCurveChooser::kMaxNameLength);
    // The chooser applies what the field holds, as the field has cut it to its length.
    connect(m_renameEdit, &QLineEdit::textChanged, &m_chooser, &CEdCurveChooser::SetTypedName);
    // Being connected already, this setText also sends the starting name through SetTypedName.
    m_renameEdit->setText(name);
    m_renameEdit->selectAll();
    // The field covers the name area of the renamed tile at the present scroll offset.
    m_renameEdit->setGeometry(EdCurveTileNameField(GetTileRect(index)));
    m_renameEdit->show();
    m_renameEdit->setFocus();
}

void CEdTouchCurveSelectWnd::CloseRenameField()
{
    // The pointer is cleared first, so a second close finds null and returns.
    CEdNameEdit* edit = std::exchange(m_renameEdit, nullptr);
    if (!edit)
        return;
    // Hidden with the focus, the field would pass it to the next button, which would then
    // take Return from the screen.
    disconnect(edit, nullptr, &m_chooser, nullptr);
    EdReleaseFocusWithin(edit);
    edit->hide();
    // Deleted later rather than now, so the field is not destroyed while one of its own calls may
    // still be running.
    edit->deleteLater();
    setCursor(Qt::ArrowCursor);
}

void CEdTouchCurveSelectWnd::customEvent(QEvent* event)
{
    // The field's close message ends the rename through the chooser; the field itself goes away in
    // CloseRenameField on renameEnded.
    if (CEdWindowMessage::MessageOf(event) == WM_NAMEEDIT_CLOSE)
        m_chooser.EndRename();
}

// ---- Curve files elsewhere -----------------------------------------------------------------

QStringList CEdTouchCurveSelectWnd::DefaultExchangeTexts()
{
    // Index order matches the ExchangeText enum; the sounding texts take %1 and %2 from
    // SoundingText.
    return {QStringLiteral("Import Touch Curves..."),    QStringLiteral("Export Touch Curve..."),
            QStringLiteral("Export All User Curves..."), QStringLiteral("Sounding: %1 (hold B for %2)"),
            QStringLiteral("Sounding: %1 (B held)"),     QStringLiteral("Touch curves (*.tcv *.csv)")};
}

void CEdTouchCurveSelectWnd::SetExchangeTexts(const QStringList& texts)
{
    // Same rule as SetTexts: null entries and entries past the count leave the defaults.
    for (int i = 0; i < kExchangeTextCount && i < texts.size(); ++i) {
        if (!texts[i].isNull())
            m_exchangeTexts[i] = texts[i];
    }
}

void CEdTouchCurveSelectWnd::OnImport()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, m_exchangeTexts.value(kTextImport).remove(QStringLiteral("...")), QString(),
                                      m_exchangeTexts.value(kTextFileTypes));
    if (!paths.isEmpty())
        m_chooser.Import(paths);
}

void CEdTouchCurveSelectWnd::OnExport()
{
    const CEdTouchCurveData* curve = GetCurveAt(GetChoice());
    if (!curve)
        return;
    const QString path = QFileDialog::getSaveFileName(
        this, m_exchangeTexts.value(kTextExport).remove(QStringLiteral("...")),
        curve->GetName() + QStringLiteral(".tcv"), QStringLiteral("Touch curve (*.tcv);;Text (*.csv)"));
    if (!path.isEmpty())
        m_chooser.ExportChosen(path);
}

void CEdTouchCurveSelectWnd::OnExportAll()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, m_exchangeTexts.value(kTextExportAll).remove(QStringLiteral("...")));
    if (!folder.isEmpty())
        m_chooser.ExportAll(folder);
}

void CEdTouchCurveSelectWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted as soon as it carries at least one local file.
    if (!CurveFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CEdTouchCurveSelectWnd::dropEvent(QDropEvent* event)
{
    const QStringList paths = CurveFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_chooser.Import(paths);
}

// ---- Comparing and the live view -----------------------------------------------------------

QString CEdTouchCurveSelectWnd::SoundingText() const
{
    const CEdTouchCurveData* curve = GetCurve();
    // Empty when there is no curve or nothing to compare against, so the footer shows nothing.
    if (!curve || !m_chooser.CanCompare())
        return {};
    if (m_chooser.IsComparing())
        return m_exchangeTexts.value(kTextSoundingOther).arg(m_chooser.CompareOtherName());
    // Otherwise both names fill the default text, e.g. "Sounding: Soft (hold B for Hard)".
    return m_exchangeTexts.value(kTextSounding).arg(curve->GetName(), m_chooser.CompareOtherName());
}

std::int64_t CEdTouchCurveSelectWnd::Now() const
{
    // An injected clock (SetClock) takes precedence, so fades can be driven by a test clock.
    if (m_clock)
        return m_clock();
    // The fallback clock is one static timer started on first use and shared by every window,
    // counting milliseconds from then.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void CEdTouchCurveSelectWnd::OnMidiNote(std::uint32_t packed)
{
    const CEdTouchCurveData* curve = GetCurve();
    if (!curve)
        return;
    // Only marks the view for the next repaint period: a choice never waits for notes.
    if (m_velocity.OnMidiNote(packed, Now(), curve->Points()) && !m_liveTimer.isActive())
        m_liveTimer.start(kLivePeriodMs, this);
}

void CEdTouchCurveSelectWnd::OnLiveTimer()
{
    const int choice = GetChoice();
    // Only the chosen tile is repainted, since the overlay is drawn only there.
    if (choice >= 0)
        update(GetTileRect(choice));
    // The timer keeps ticking while markers are fading and stops once the view is still.
    if (!m_velocity.IsFading(Now()))
        m_liveTimer.stop();
}

void CEdTouchCurveSelectWnd::OnCompareReleaseTimer()
{
    m_compareReleaseTimer.stop();
    m_chooser.EndCompare();
}

void CEdTouchCurveSelectWnd::timerEvent(QTimerEvent* event)
{
    // Both timers are QBasicTimers on this object, so events are told apart by id; others go to
    // the base class.
    if (event->timerId() == m_liveTimer.timerId())
        OnLiveTimer();
    else if (event->timerId() == m_compareReleaseTimer.timerId())
        OnCompareReleaseTimer();
    else
        QWidget::timerEvent(event);
}

void CEdTouchCurveSelectWnd::ClearVelocityView()
{
    m_velocity.Clear();
    m_liveTimer.stop();
    // The overlay's tile is repainted so the cleared view disappears right away.
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::SetVelocityViewTexts(const QStringList& texts)
{
    m_velocityTexts = texts;
}

void CEdTouchCurveSelectWnd::DrawVelocityView(QPainter& painter)
{
    const int choice = GetChoice();
    // Nothing to draw without a chosen tile or recorded notes.
    if (choice < 0 || m_velocity.IsEmpty())
        return;
    const QRect tile = GetTileRect(choice);
    // The overlay is skipped when the chosen tile is scrolled out of the strip.
    if (tile.right() < kStripLeft || tile.left() >= kStripRight)
        return;
    const QRect graph = EdCurveTileGraph(tile);
    // One pixel narrower and shorter than the graph, so the last column and row of the plot stay
    // inside the clip.
    const QRect plot(graph.topLeft(), QSize(graph.width() - 1, graph.height() - 1));
    painter.save();
    painter.setClipRect(graph);
    const std::int64_t now = Now();
    CEdVelocityViewPainter::DrawHistograms(painter, plot, m_velocity, kTileHistogramDepth);
    CEdVelocityViewPainter::DrawMarkers(painter, plot, m_velocity.LiveMarkers(now), now, kTileMarkerRadius);
    painter.restore();
    // The numbers go over the graph's upper left, where a curve rarely runs.
    const CEdVelocityView::Statistics& stats = m_velocity.Stats();
    // Example output with lowest 40 and highest 127: "40-127  127: 12%  ↓ 3%", the percentages
    // being of the recorded note count.
    const QString text = QStringLiteral("%1-%2  127: %3%  ↓ %4%")
                             .arg(stats.lowest)
                             .arg(stats.highest)
                             .arg(CEdVelocityView::Percent(stats.at127, stats.count))
                             .arg(CEdVelocityView::Percent(stats.atBottom, stats.count));
    painter.save();
    painter.setFont(EdUiFontPixels(9));
    painter.setPen(Qt::white);
    const QRect line(graph.left() + 2, graph.top() + 1, graph.width() - 4, 11);
    // A translucent black box just one pixel wider than the text on each side keeps the white
    // numbers readable over the curve.
    painter.fillRect(
        painter.fontMetrics().boundingRect(line, Qt::AlignLeft | Qt::AlignVCenter, text).adjusted(-1, 0, 1, 0),
        QColor(0, 0, 0, 160));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
