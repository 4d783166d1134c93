#include "EdTouchCurveSelectWnd.h"

#include "3PMemDC.h"
#include "EdAccessible.h"
#include "EdArchive.h"
#include "EdCurveFiles.h"
#include "EdCurveTilePainter.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdMessageBox.h"
#include "EdNameEdit.h"
#include "EdScreenFocus.h"
#include "EdTouchCurveMessages.h"
#include "EdUiFont.h"
#include "EdWindowMessage.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>

namespace {
constexpr int kColumnsPerPage = 3;
constexpr int kRows = 3;
constexpr int kStripBottom = kEdCurveTileHeight * kRows + CEdTouchCurveSelectWnd::kStripTop;
// Clicks right of here belong to the side panel with the next-page button.
constexpr int kClickRight = 494;
constexpr int kLeftPanelWidth = 41;
constexpr int kRightPanelLeft = 499;
constexpr int kDotSize = 9;
constexpr int kDotSlack = 2;
constexpr int kScrollStep = 50;
constexpr int kDelayMs = 300;
constexpr int kMaxNameLength = 40;
const QString kNewCurveName = QStringLiteral("New Curve");
const QString kCopySuffix = QStringLiteral("_copy");

// Menu window's Previous button: SW_HIDE, SW_SHOW.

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

const char* const kDefaultTexts[] = {"New", "Duplicate", "Edit Touch Curve", "Delete Touch Curve", "Next", "Rename"};

// The factory normal curve, the template of new entries; the default curve when it is missing
// or unreadable.
std::unique_ptr<CEdTouchCurveData> TemplateCurve()
{
    auto curve = std::make_unique<CEdTouchCurveData>();
    const QString path = EdJoinPath(EdGetFactoryCurveFolder(), QString::fromLatin1(kEdFactoryNormalFile));
    if (QFileInfo::exists(path)) {
        try {
            EdLoadCurve(path, *curve);
        } catch (const CEdFileException&) {
            curve = std::make_unique<CEdTouchCurveData>();
        }
    }
    return curve;
}

void CopyNameAndPoints(const CEdTouchCurveData& from, CEdTouchCurveData& to)
{
    to.SetName(from.GetName());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        to.SetPoint(in, from.GetPoint(in));
}
} // namespace

CEdTouchCurveSelectWnd::CEdTouchCurveSelectWnd(QWidget* parent)
    : QWidget(parent), m_lastSent(CEdTouchCurveData::DefaultTable())
{
    setObjectName(QStringLiteral("TouchCurveSelectWnd"));
    setMouseTracking(true);
    for (const char* text : kDefaultTexts)
        m_texts.append(QString::fromLatin1(text));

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
    m_nextPageButton->hide();
    const unsigned separatorImages[] = {kImgSeparator, kImgSeparator, kImgSeparatorEdge};
    for (int i = 0; i < 3; ++i) {
        m_separators[i] = new CEdImgPicture(this);
        m_separators[i]->LoadImage(separatorImages[i]);
        m_separators[i]->SetDecoration(true);
        m_separators[i]->resize(m_separators[i]->GetImageRect().size());
    }
    m_readOnlyMarker.LoadFromResource(kImgReadOnly);
    UpdateTooltips();

    auto makeTimer = [this](int id, int interval, bool singleShot) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        timer->setSingleShot(singleShot);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        return timer;
    };
    m_scrollTimer = makeTimer(kScrollTimer, 1, false);
    m_renameTimer = makeTimer(kRenameTimer, kDelayMs, true);
    m_sendTimer = makeTimer(kSendTimer, kDelayMs, true);

    BuildList();
    ResetSelections();
    UpdateNewDuplicateButtons();
    UpdateEditDeleteButtons(-1);
    ReportSkippedFiles();
}

CEdTouchCurveSelectWnd::~CEdTouchCurveSelectWnd()
{
    StopScrolling();
    m_renameTimer->stop();
    m_sendTimer->stop();
    delete m_renameEdit;
    // The memory's curve (owned by the document, which outlives this window) goes into its
    // entry's file one last time.
    const int choice = m_library.GetChoice(m_curveMemory);
    if (m_curve && m_library.IsValidIndex(choice)) {
        CopyNameAndPoints(*m_curve, *m_library.GetCurveAt(choice));
        try {
            m_library.Save(choice, *m_curve, DemoMode());
        } catch (const CEdFileException&) {
            // Nothing can be reported any more.
        }
    }
    ClearList();
}

IEdFrameServices* CEdTouchCurveSelectWnd::Frame() const
{
    return EdGetParentFrame(this);
}

int CEdTouchCurveSelectWnd::CurrentMemory() const
{
    if (const IEdFrameServices* frame = Frame())
        m_memory = frame->GetUserMemory();
    return m_memory;
}

bool CEdTouchCurveSelectWnd::DemoMode() const
{
    if (const IEdFrameServices* frame = Frame())
        m_demoMode = frame->IsDemoMode();
    return m_demoMode;
}

bool CEdTouchCurveSelectWnd::EnsureReady() const
{
    IEdFrameServices* frame = Frame();
    return frame && frame->EnsureDeviceReady();
}

int CEdTouchCurveSelectWnd::GetChoice() const
{
    return m_library.GetChoice(CurrentMemory());
}

bool CEdTouchCurveSelectWnd::IsEditable(int index) const
{
    const CEdTouchCurveInfo* entry = m_library.GetEntry(index);
    return entry && CEdCurveLibrary::IsEditable(entry->kind, DemoMode());
}

// Drawing

void CEdTouchCurveSelectWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QPainter& painter = dc.Painter();
    DrawHook(painter);
    DrawBackground(painter);
    DrawTiles(painter);
    DrawPageDots(painter);
    DrawSidePanels(painter);
}

void CEdTouchCurveSelectWnd::DrawBackground(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(0xFFEEEEEE));
    gradient.setColorAt(1, QColor::fromRgba(0xFFCDCDCD));
    painter.fillRect(rect(), gradient);
}

void CEdTouchCurveSelectWnd::DrawTiles(QPainter& painter)
{
    const int choice = GetChoice();
    const bool demo = DemoMode();
    for (int i = 0; i < m_library.GetCount(); ++i) {
        const QRect tile = GetTileRect(i);
        if (tile.right() < kStripLeft || tile.left() >= kStripRight)
            continue;
        CEdCurveTileState state;
        state.chosen = i == choice;
        state.hovered = i == m_hovered;
        state.editable = CEdCurveLibrary::IsEditable(m_library.GetEntry(i)->kind, demo);
        EdDrawCurveTile(painter, tile, *m_library.GetCurveAt(i), state, m_readOnlyMarker);
    }
}

void CEdTouchCurveSelectWnd::DrawPageDots(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const int current = GetCurrentPage();
    for (int page = 0; page < GetPageCount(); ++page) {
        painter.setBrush(QColor::fromRgba(page == current ? 0xFF0099FF : 0xFF999999));
        painter.drawEllipse(GetPageDotRect(page));
    }
    painter.restore();
}

void CEdTouchCurveSelectWnd::DrawSidePanels(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(0xFFEEEEEE));
    gradient.setColorAt(1, QColor::fromRgba(0xFFCDCDCD));
    painter.fillRect(QRect(0, kStripTop - 4, kLeftPanelWidth, height()), gradient);
    painter.fillRect(QRect(kRightPanelLeft, kStripTop - 4, std::max(0, width() - kRightPanelLeft), height()), gradient);
}

void CEdTouchCurveSelectWnd::InvalidateTiles()
{
    UpdateDescription();
    update(QRect(QPoint(kStripLeft, kStripTop), QPoint(kStripRight - 1, kStripBottom - 1)).adjusted(-4, -4, 4, 4));
    update(QRect(QPoint(45, 28), QPoint(419, 49)));
}

// Geometry

QRect CEdTouchCurveSelectWnd::GetTileRect(int index) const
{
    const int column = index / kRows;
    const int row = index % kRows;
    return QRect(kStripLeft + kEdCurveTileWidth * column - m_scrollOffset, kStripTop + kEdCurveTileHeight * row,
                 kEdCurveTileWidth, kEdCurveTileHeight);
}

int CEdTouchCurveSelectWnd::TileAt(const QPoint& point) const
{
    if (point.x() < kStripLeft || point.x() > kClickRight || point.y() < kStripTop || point.y() >= kStripBottom)
        return -1;
    const int column = (point.x() - kStripLeft + m_scrollOffset) / kEdCurveTileWidth;
    const int row = (point.y() - kStripTop) / kEdCurveTileHeight;
    const int index = column * kRows + row;
    return index < m_library.GetCount() ? index : -1;
}

QRect CEdTouchCurveSelectWnd::GetPageDotRect(int page) const
{
    return QRect(48 + 15 * page, 28, kDotSize, kDotSize);
}

int CEdTouchCurveSelectWnd::GetCurrentPage() const
{
    return m_scrollOffset / kPageWidth;
}

int CEdTouchCurveSelectWnd::GetPageCount() const
{
    return std::max(0, m_library.GetCount() - 1) / kTilesPerPage + 1;
}

int CEdTouchCurveSelectWnd::GetCount() const
{
    return m_library.GetCount();
}

CEdTouchCurveData* CEdTouchCurveSelectWnd::GetCurveAt(int index) const
{
    return m_library.GetCurveAt(index);
}

// Buttons and texts

void CEdTouchCurveSelectWnd::resizeEvent(QResizeEvent*)
{
    if (IsRenaming())
        EndRename();
    Layout();
}

void CEdTouchCurveSelectWnd::Layout()
{
    // One row at the top, each control against the one to its right, as the other screens'
    // toolbars stand.
    int x = width();
    auto place = [&x](QWidget* widget) {
        x -= widget->width();
        widget->move(x, 0);
    };
    place(m_editButton);
    place(m_separators[0]);
    place(m_separators[2]);
    place(m_separators[1]);
    place(m_deleteButton);
    place(m_duplicateButton);
    place(m_newButton);
    m_nextPageButton->move(width() - m_nextPageButton->width(), (height() - m_nextPageButton->height()) / 2);
}

void CEdTouchCurveSelectWnd::UpdateTooltips()
{
    m_newButton->setToolTip(m_texts.value(kTextNew));
    m_duplicateButton->setToolTip(m_texts.value(kTextDuplicate));
    m_editButton->setToolTip(m_texts.value(kTextEdit));
    m_deleteButton->setToolTip(m_texts.value(kTextDelete));
    m_nextPageButton->setToolTip(m_texts.value(kTextNext));
}

QString CEdTouchCurveSelectWnd::GetValueText() const
{
    const int choice = GetChoice();
    const CEdTouchCurveInfo* entry = m_library.GetEntry(choice);
    if (!entry)
        return {};
    // The name the chosen tile shows, and where it stands in the library.
    const QString name = entry->data ? entry->data->GetName() : QString();
    return QStringLiteral("%1 (%2/%3)").arg(name).arg(choice + 1).arg(m_library.GetCount());
}

void CEdTouchCurveSelectWnd::UpdateDescription()
{
    EdSetAccessibleDescription(this, GetValueText());
}

void CEdTouchCurveSelectWnd::showEvent(QShowEvent* event)
{
    EdHoldFocusInWindow(this);
    QWidget::showEvent(event);
}

void CEdTouchCurveSelectWnd::hideEvent(QHideEvent* event)
{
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

void CEdTouchCurveSelectWnd::UpdateNewDuplicateButtons()
{
    const bool room = m_library.GetCount() < CEdCurveLibrary::kMaxCreatedEntries;
    EnableNewButton(room);
    EnableDuplicateButton(room);
}

void CEdTouchCurveSelectWnd::EnableNewButton(bool enable)
{
    m_newButton->SetEnabledLook(enable);
    m_newButton->update();
}

void CEdTouchCurveSelectWnd::EnableDuplicateButton(bool enable)
{
    m_duplicateButton->SetEnabledLook(enable);
    m_duplicateButton->update();
}

void CEdTouchCurveSelectWnd::UpdateEditDeleteButtons(int kind)
{
    const bool editable = kind >= 0 && CEdCurveLibrary::IsEditable(kind, DemoMode());
    EnableEditButton(editable);
    EnableDeleteButton(editable);
}

void CEdTouchCurveSelectWnd::EnableDeleteButton(bool enable)
{
    m_deleteButton->SetEnabledLook(enable);
    m_deleteButton->update();
}

void CEdTouchCurveSelectWnd::EnableEditButton(bool enable)
{
    m_editButton->SetEnabledLook(enable);
    m_editButton->update();
}

// The list

void CEdTouchCurveSelectWnd::BuildList()
{
    m_library.BuildList();
}

void CEdTouchCurveSelectWnd::ClearList()
{
    m_library.ClearList();
}

void CEdTouchCurveSelectWnd::ResetSelections()
{
    m_library.ResetSelections();
}

void CEdTouchCurveSelectWnd::ReportSkippedFiles() const
{
    if (m_library.SkippedFiles().isEmpty())
        return;
    QStringList names;
    for (const QString& path : m_library.SkippedFiles())
        names.append(QFileInfo(path).fileName());
    EdMessageBox(
        QStringLiteral("These touch curve files cannot be read and are not shown; they are left as they are:\n%1")
            .arg(names.join(QLatin1Char('\n'))));
}

void CEdTouchCurveSelectWnd::ReportFileError(const std::exception& error) const
{
    EdMessageBox(QString::fromStdString(error.what()));
}

CEdTouchCurveInfo* CEdTouchCurveSelectWnd::GetSelectedEntry() const
{
    return m_library.GetEntry(GetChoice());
}

int CEdTouchCurveSelectWnd::NewEntryKind() const
{
    return DemoMode() ? CEdTouchCurveInfo::Demo : CEdTouchCurveInfo::User;
}

void CEdTouchCurveSelectWnd::RemoveUserCurves()
{
    if (IsRenaming())
        EndRename();
    m_library.RemoveKind(CEdTouchCurveInfo::User);
    // A memory that had chosen a user curve finds it again among the others, or as a demo curve.
    if (m_curve && !m_library.IsValidIndex(m_library.GetChoice(m_curveMemory)))
        FindOrCreateChoice();
    GoToLastPage();
    const CEdTouchCurveInfo* entry = GetSelectedEntry();
    UpdateEditDeleteButtons(entry ? entry->kind : -1);
    UpdateNewDuplicateButtons();
    update();
}

void CEdTouchCurveSelectWnd::SetCurve(CEdTouchCurveData* curve, int mode)
{
    // An open rename belongs to the curve that was shown until now. The instrument's own curve
    // replaces that one: the typed name is dropped, as ending the rename would ask for a ready
    // instrument in the middle of its dump.
    if (IsRenaming()) {
        if (mode == kReceived)
            CancelRename();
        else
            EndRename();
    }
    m_curve = curve;
    m_curveMemory = CurrentMemory();
    if (!m_curve)
        return;
    const int choice = GetChoice();
    if (mode != kReceived && m_library.IsValidIndex(choice) && !ChoiceLosesCurve(choice, mode)) {
        // Back from the editor: the library shows what was edited there.
        if (mode == kShown)
            CopyNameAndPoints(*m_curve, *m_library.GetCurveAt(choice));
    } else {
        FindOrCreateChoice();
    }
    const int chosen = GetChoice();
    ScrollToPage(std::max(chosen, 0) / kTilesPerPage);
    const CEdTouchCurveInfo* entry = m_library.GetEntry(chosen);
    UpdateEditDeleteButtons(entry ? entry->kind : -1);
    UpdateNewDuplicateButtons();
    m_lastSent = m_curve->Points();
    update();
}

bool CEdTouchCurveSelectWnd::ChoiceLosesCurve(int choice, int mode) const
{
    // A fixed entry never takes another curve: its tile would show what its file does not hold,
    // and choosing it for another memory would send that curve. The memory's curve gets an
    // entry of its own instead. At creation the memories hold what the defaults point at.
    if (mode == kCreated || IsEditable(choice))
        return false;
    return !m_library.GetCurveAt(choice)->IsEqual(m_curve);
}

void CEdTouchCurveSelectWnd::FindOrCreateChoice()
{
    const int memory = m_curveMemory;
    m_library.SetChoice(memory, CEdCurveLibrary::kNoChoice);
    const int equal = m_library.FindEqual(*m_curve);
    if (equal >= 0) {
        m_library.SetChoice(memory, equal);
        return;
    }
    auto entryCurve = TemplateCurve();
    CopyNameAndPoints(*m_curve, *entryCurve);
    try {
        m_library.SetChoice(memory, m_library.AppendNew(std::move(entryCurve), NewEntryKind()));
    } catch (const CEdFileException& error) {
        ReportFileError(error);
    }
    UpdateNewDuplicateButtons();
}

void CEdTouchCurveSelectWnd::ApplyLibraryCurve(const CEdTouchCurveData* source)
{
    if (!m_curve || !source)
        return;
    CopyNameAndPoints(*source, *m_curve);
    m_curve->ClearHistory();
}

bool CEdTouchCurveSelectWnd::SaveChosenEntry()
{
    // The entry of the memory whose curve the window holds: while hidden, the window is not
    // handed the curve of a memory chosen since.
    return SaveEntry(m_library.GetChoice(m_curveMemory));
}

bool CEdTouchCurveSelectWnd::SaveEntry(int index)
{
    if (!m_curve)
        return false;
    try {
        return m_library.Save(index, *m_curve, DemoMode());
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return false;
    }
}

void CEdTouchCurveSelectWnd::SaveCurrentCurve()
{
    SaveChosenEntry();
}

// Choosing

void CEdTouchCurveSelectWnd::Choose(int index)
{
    if (!m_library.IsValidIndex(index) || !EnsureReady())
        return;
    m_renameTimer->stop();
    if (IsRenaming())
        EndRename();
    SaveChosenEntry();
    ApplyLibraryCurve(m_library.GetCurveAt(index));
    m_library.SetChoice(CurrentMemory(), index);
    UpdateEditDeleteButtons(m_library.GetEntry(index)->kind);
    InvalidateTiles();
    StartSendTimer();
}

void CEdTouchCurveSelectWnd::StartSendTimer()
{
    m_sendTimer->start();
}

void CEdTouchCurveSelectWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool closedRename = IsRenaming();
    if (closedRename)
        EndRename();
    const QPoint point = event->position().toPoint();
    for (int page = 0; page < GetPageCount(); ++page) {
        if (GetPageDotRect(page).adjusted(-kDotSlack, -kDotSlack, kDotSlack, kDotSlack).contains(point)) {
            ScrollToPage(page);
            return;
        }
    }
    const int tile = TileAt(point);
    if (tile < 0)
        return;
    if (tile != GetChoice()) {
        Choose(tile);
        return;
    }
    if (!closedRename && IsEditable(tile))
        m_renameTimer->start();
}

void CEdTouchCurveSelectWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_renameTimer->stop();
    const int tile = TileAt(event->position().toPoint());
    if (tile < 0)
        return;
    if (tile != GetChoice())
        Choose(tile);
    if (tile == GetChoice() && IsEditable(tile)) {
        if (IsRenaming())
            EndRename();
        if (IEdFrameServices* frame = Frame())
            frame->ShowScreen(EdScreen::TouchCurveEdit);
    }
}

void CEdTouchCurveSelectWnd::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHover(event->position().toPoint());
}

void CEdTouchCurveSelectWnd::leaveEvent(QEvent*)
{
    UpdateHover(QPoint(-1, -1));
}

void CEdTouchCurveSelectWnd::UpdateHover(const QPoint& point)
{
    const int tile = TileAt(point);
    if (tile == m_hovered)
        return;
    m_hovered = tile;
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::contextMenuEvent(QContextMenuEvent* event)
{
    const int tile = event->reason() == QContextMenuEvent::Mouse ? TileAt(event->pos()) : GetChoice();
    if (tile >= 0 && tile != GetChoice()) {
        Choose(tile);
        if (tile != GetChoice())
            return;
    }
    std::unique_ptr<QMenu> menu = MakeContextMenu(tile);
    menu->exec(event->globalPos());
}

std::unique_ptr<QMenu> CEdTouchCurveSelectWnd::MakeContextMenu(int tile)
{
    auto menu = std::make_unique<QMenu>(this);
    auto add = [this, &menu](int text, const char* shortcut, bool enabled, void (CEdTouchCurveSelectWnd::*command)()) {
        QAction* action = menu->addAction(m_texts.value(text) + QLatin1Char('\t') + QString::fromLatin1(shortcut));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    const bool tileEditable = tile >= 0 && IsEditable(tile);
    add(kTextNew, "Ctrl+N", m_newButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnNew);
    add(kTextDuplicate, "Ctrl+D", m_duplicateButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnDuplicate);
    add(kTextDelete, "Delete", m_deleteButton->IsEnabledLook(), &CEdTouchCurveSelectWnd::OnDelete);
    menu->addSeparator();
    add(kTextRename, "F2", tileEditable, &CEdTouchCurveSelectWnd::OnRename);
    menu->addSeparator();
    if (tile >= 0)
        add(kTextEdit, "Enter", tileEditable, &CEdTouchCurveSelectWnd::OnEdit);
    return menu;
}

// Keyboard

void CEdTouchCurveSelectWnd::KeyDown(QKeyEvent* event)
{
    if (!event)
        return;
    CEdCurveLibrary::Move move;
    switch (event->key()) {
    case Qt::Key_Left:
        move = CEdCurveLibrary::Move::Left;
        break;
    case Qt::Key_Right:
        move = CEdCurveLibrary::Move::Right;
        break;
    case Qt::Key_Up:
        move = CEdCurveLibrary::Move::Up;
        break;
    case Qt::Key_Down:
        move = CEdCurveLibrary::Move::Down;
        break;
    default:
        return;
    }
    if (IsScrolling() || !EnsureReady())
        return;
    MoveChoice(move);
}

void CEdTouchCurveSelectWnd::MoveChoice(CEdCurveLibrary::Move move)
{
    const int target = CEdCurveLibrary::MoveTarget(GetChoice(), m_library.GetCount(), move);
    if (target < 0)
        return;
    m_renameTimer->stop();
    if (IsRenaming())
        EndRename();
    SaveChosenEntry();
    ApplyLibraryCurve(m_library.GetCurveAt(target));
    m_library.SetChoice(CurrentMemory(), target);
    ScrollToPage(target / kTilesPerPage);
    UpdateEditDeleteButtons(m_library.GetEntry(target)->kind);
    InvalidateTiles();
    m_keyMovePending = true;
}

void CEdTouchCurveSelectWnd::KeyUp(QKeyEvent* event)
{
    if (!event)
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return;
    }
    // Only a key that moved the choice sends, and it does so even when released before the page
    // has finished scrolling.
    if (m_keyMovePending)
        StartSendTimer();
    m_keyMovePending = false;
}

// Pages

bool CEdTouchCurveSelectWnd::IsScrolling() const
{
    return m_scrollTimer->isActive();
}

void CEdTouchCurveSelectWnd::ScrollToPage(int page)
{
    IEdFrameServices* frame = Frame();
    if (!frame || !(frame->IsDeviceReady() || frame->IsDemoMode()))
        return;
    StopScrolling();
    const int pages = GetPageCount();
    page = std::clamp(page, 0, pages - 1);
    m_scrollTarget = page * kPageWidth;
    m_nextPageButton->setVisible(pages > 1 && page < pages - 1);
    frame->ShowMenuButton(pages > 1 && page > 0);
    if (m_scrollOffset != m_scrollTarget)
        m_scrollTimer->start();
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::StepScroll()
{
    if (m_scrollOffset < m_scrollTarget)
        m_scrollOffset = std::min(m_scrollOffset + kScrollStep, m_scrollTarget);
    else
        m_scrollOffset = std::max(m_scrollOffset - kScrollStep, m_scrollTarget);
    InvalidateTiles();
    if (m_scrollOffset == m_scrollTarget)
        StopScrolling();
}

void CEdTouchCurveSelectWnd::StopScrolling()
{
    m_scrollTimer->stop();
}

void CEdTouchCurveSelectWnd::OnNextPage()
{
    if (IsRenaming())
        EndRename();
    ScrollToPage(std::min(GetCurrentPage() + 1, GetPageCount() - 1));
}

void CEdTouchCurveSelectWnd::OnPreviousPage()
{
    if (IsRenaming())
        EndRename();
    ScrollToPage(std::max(GetCurrentPage() - 1, 0));
}

void CEdTouchCurveSelectWnd::GoToLastPage()
{
    if (IsRenaming())
        EndRename();
    m_nextPageButton->hide();
    ScrollToPage(GetPageCount() - 1);
}

// Commands

void CEdTouchCurveSelectWnd::OnNew()
{
    if (m_library.GetCount() >= CEdCurveLibrary::kMaxCreatedEntries || !m_curve || !EnsureReady())
        return;
    if (IsRenaming())
        EndRename();
    auto curve = TemplateCurve();
    curve->SetName(kNewCurveName);
    for (int in = 1; in < CEdTouchCurveData::kEntryCount - 1; ++in)
        curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
    curve->SetPoint(CEdTouchCurveData::kEntryCount - 1, 127);
    const int kind = NewEntryKind();
    int index = -1;
    try {
        index = m_library.AppendNew(std::move(curve), kind);
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return;
    }
    ApplyLibraryCurve(m_library.GetCurveAt(index));
    m_library.SetChoice(CurrentMemory(), index);
    SaveChosenEntry();
    UpdateNewDuplicateButtons();
    UpdateEditDeleteButtons(kind);
    GoToLastPage();
    update();
    StartSendTimer();
}

void CEdTouchCurveSelectWnd::OnDuplicate()
{
    if (m_library.GetCount() >= CEdCurveLibrary::kMaxCreatedEntries || !m_curve || !EnsureReady())
        return;
    if (IsRenaming())
        EndRename();
    const CEdTouchCurveInfo* source = GetSelectedEntry();
    if (!source)
        return;
    auto curve = std::make_unique<CEdTouchCurveData>();
    CopyNameAndPoints(*source->data, *curve);
    curve->SetReserved(source->data->GetReserved());
    curve->SetName((source->data->GetName() + kCopySuffix).left(kMaxNameLength));
    const int kind = NewEntryKind();
    int index = -1;
    try {
        index = m_library.AppendNew(std::move(curve), kind);
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return;
    }
    ApplyLibraryCurve(m_library.GetCurveAt(index));
    m_library.SetChoice(CurrentMemory(), index);
    SaveChosenEntry();
    GoToLastPage();
    UpdateNewDuplicateButtons();
    UpdateEditDeleteButtons(kind);
    update();
    StartSendTimer();
}

void CEdTouchCurveSelectWnd::OnEdit()
{
    if (IsRenaming())
        EndRename();
    if (!IsEditable(GetChoice()))
        return;
    if (IEdFrameServices* frame = Frame())
        frame->ShowScreen(EdScreen::TouchCurveEdit);
}

void CEdTouchCurveSelectWnd::OnDelete()
{
    if (!EnsureReady())
        return;
    const int choice = GetChoice();
    if (!IsEditable(choice))
        return;
    // The memory always keeps an entry for its curve: the only entry is not deleted.
    const int neighbour = CEdCurveLibrary::DeleteNeighbour(choice, m_library.GetCount());
    if (neighbour < 0)
        return;
    if (IsRenaming())
        EndRename();
    const QString path = CEdCurveLibrary::PathOf(*m_library.GetEntry(choice));
    const bool wasLast = choice == m_library.GetCount() - 1;
    ApplyLibraryCurve(m_library.GetCurveAt(neighbour));
    m_library.RemoveAt(choice);
    const int newChoice = wasLast ? choice - 1 : choice;
    m_library.SetChoice(CurrentMemory(), newChoice);
    UpdateEditDeleteButtons(m_library.GetEntry(newChoice)->kind);
    UpdateNewDuplicateButtons();
    ScrollToPage(newChoice / kTilesPerPage);
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        EdMessageBox(QStringLiteral("Cannot delete the curve file: %1").arg(QDir::toNativeSeparators(path)));
    update();
    StartSendTimer();
}

void CEdTouchCurveSelectWnd::OnRename()
{
    if (IsRenaming())
        EndRename();
    if (IsEditable(GetChoice()))
        BeginRename();
}

// Renaming

void CEdTouchCurveSelectWnd::BeginRename()
{
    const int choice = GetChoice();
    if (IsRenaming() || !m_curve || !IsEditable(choice) || !EnsureReady())
        return;
    m_renameIndex = choice;
    m_renameEdit = new CEdNameEdit(this);
    m_renameEdit->setObjectName(QStringLiteral("renameEdit"));
    m_renameEdit->setAccessibleName(m_texts.value(kTextRename));
    m_renameEdit->setFont(EdUiFontPixels(12));
    m_renameEdit->setFrame(true);
    m_renameEdit->setMaxLength(kMaxNameLength);
    m_renameEdit->setText(m_curve->GetName());
    m_renameEdit->selectAll();
    m_renameEdit->setGeometry(EdCurveTileNameField(GetTileRect(choice)));
    m_renameEdit->show();
    m_renameEdit->setFocus();
}

void CEdTouchCurveSelectWnd::EndRename()
{
    if (!m_renameEdit)
        return;
    CEdNameEdit* edit = m_renameEdit;
    m_renameEdit = nullptr;
    const QString text = edit->text();
    // Hidden with the focus, the field would pass it to the next button, which would then
    // take Return from the screen.
    EdReleaseFocusWithin(edit);
    edit->hide();
    edit->deleteLater();
    setCursor(Qt::ArrowCursor);
    CEdTouchCurveInfo* entry = m_library.GetEntry(m_renameIndex);
    // An empty name would leave a tile nobody can tell apart: the old name stays.
    if (m_curve && entry && !text.trimmed().isEmpty() && text != m_curve->GetName() && EnsureReady()) {
        m_curve->SetName(text);
        entry->data->SetName(text);
        SendName();
    }
    SaveEntry(m_renameIndex);
    m_renameIndex = -1;
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::CancelRename()
{
    if (!m_renameEdit)
        return;
    CEdNameEdit* edit = m_renameEdit;
    m_renameEdit = nullptr;
    m_renameIndex = -1;
    EdReleaseFocusWithin(edit);
    edit->hide();
    edit->deleteLater();
    setCursor(Qt::ArrowCursor);
    InvalidateTiles();
}

void CEdTouchCurveSelectWnd::customEvent(QEvent* event)
{
    if (CEdWindowMessage::MessageOf(event) == WM_NAMEEDIT_CLOSE)
        EndRename();
}

// Sending

bool CEdTouchCurveSelectWnd::SendPoint(int in, int oldIn)
{
    IEdFrameServices* frame = Frame();
    if (!frame || !m_curve)
        return false;
    return frame->Send(EdMakeCurvePointMessage(oldIn, in, m_curve->GetPoint(in)));
}

bool CEdTouchCurveSelectWnd::SendName()
{
    IEdFrameServices* frame = Frame();
    if (!frame || !m_curve)
        return false;
    return frame->Send(EdMakeCurveNameMessage(m_curve->GetName()));
}

bool CEdTouchCurveSelectWnd::SendCurve()
{
    IEdFrameServices* frame = Frame();
    if (!frame || !m_curve)
        return false;
    const bool nameSent = SendName();
    const bool pointsSent = SendCurveDifferences(*frame, *m_curve, m_lastSent);
    // After a failed send the instrument's table is unknown; the next send compares with what
    // it last surely got.
    if (nameSent && pointsSent)
        m_lastSent = m_curve->Points();
    return nameSent && pointsSent;
}

// Timers

QTimer* CEdTouchCurveSelectWnd::TimerOf(int id) const
{
    switch (id) {
    case kScrollTimer:
        return m_scrollTimer;
    case kRenameTimer:
        return m_renameTimer;
    case kSendTimer:
        return m_sendTimer;
    default:
        return nullptr;
    }
}

bool CEdTouchCurveSelectWnd::IsTimerRunning(int id) const
{
    const QTimer* timer = TimerOf(id);
    return timer && timer->isActive();
}

void CEdTouchCurveSelectWnd::FireTimer(int id)
{
    QTimer* timer = TimerOf(id);
    if (!timer || !timer->isActive())
        return;
    if (timer->isSingleShot())
        timer->stop();
    OnTimer(id);
}

void CEdTouchCurveSelectWnd::OnTimer(int id)
{
    switch (id) {
    case kScrollTimer:
        StepScroll();
        break;
    case kRenameTimer:
        BeginRename();
        break;
    case kSendTimer:
        SendCurve();
        break;
    default:
        break;
    }
}
