#include "EdTouchCurveEditWnd.h"

#include "3PMemDC.h"
#include "EdCurveHistory.h"
#include "EdCurveLearning.h"
#include "EdEditorStatic.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgText.h"
#include "EdNameEdit.h"
#include "EdScreenFocus.h"
#include "EdTouchCurveGraph.h"
#include "EdTouchCurveMessages.h"
#include "EdUiFont.h"
#include "EdWindowMessage.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace {

constexpr unsigned kNameImage = 1026;
constexpr unsigned kDeletePointImage = 1016;
constexpr unsigned kUndoImage = 1017;
constexpr unsigned kRedoImage = 1018;
constexpr unsigned kRenameImage = 1019;
constexpr unsigned kBackImage = 1020;
constexpr unsigned kResetImage = 1021;
constexpr unsigned kLearnImage = 1022;
constexpr unsigned kGrooveImage = 1025;
constexpr unsigned kFillImage = 1026;
constexpr unsigned kPanelImage = 1027;
constexpr unsigned kLearnCardImage = 1092;
constexpr int kButtonFrames = 4;
constexpr int kNameWidth = 130;
constexpr int kGraphTop = 48;
constexpr int kPanelTop = 54;
constexpr int kPanelWidth = 447;
constexpr int kGraphRepaintMargin = 6;
constexpr int kMaxPaintRects = 4;
constexpr int kFirstEntry = 0;
constexpr int kLastEntry = CEdTouchCurveData::kEntryCount - 1;

bool IsPoint(int entry)
{
    return entry >= 0 && entry <= 127;
}

bool IsEnd(int in)
{
    return in == kFirstEntry || in == kLastEntry;
}

bool IsInner(int in)
{
    return in > kFirstEntry && in < kLastEntry;
}

std::size_t At(int in)
{
    return static_cast<std::size_t>(in);
}

// Where the window sends when no frame hosts it, or when a change must not reach the instrument.
class CEdDiscardingSender : public IEdSysExSender
{
public:
    bool SendSysEx(const std::uint8_t*, int, bool) override { return true; }
};

CEdDiscardingSender& DiscardingSender()
{
    static CEdDiscardingSender sender;
    return sender;
}

std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

const QStringList& CEdTouchCurveEditWnd::DefaultTexts()
{
    static const QStringList texts{
        QStringLiteral("Edit Position"),
        QStringLiteral("IN Velocity"),
        QStringLiteral("OUT Velocity"),
        QStringLiteral("Undo"),
        QStringLiteral("Redo"),
        QStringLiteral("Reset"),
        QStringLiteral("Delete Touch Curve point"),
        QStringLiteral("Rename"),
        QStringLiteral("Back to Touch Curve selection"),
        QStringLiteral("Learn Touch Curve"),
        QStringLiteral("Please play the QJX1 dynamically, from soft to loud."),
        QStringLiteral("A New Touch Curve will be created!"),
        QStringLiteral("Learning"),
    };
    return texts;
}

CEdTouchCurveEditWnd::CEdTouchCurveEditWnd(QWidget* parent)
    : QWidget(parent), m_clock(SteadyMilliseconds), m_texts(DefaultTexts())
{
    setObjectName(QStringLiteral("TouchCurveEditWnd"));
    // The crosshair and the hovered point follow the pointer without a button held.
    setMouseTracking(true);
    m_display.fill(CEdTouchCurveData::kNoPoint);

    m_graph = new CEdTouchCurveGraph(this);
    m_graph->setObjectName(QStringLiteral("graph"));
    m_nameText = new CEdImgText(this);
    m_nameText->setObjectName(QStringLiteral("name"));
    m_nameText->SetNotify(true);
    m_nameText->LoadImage(kNameImage);
    auto button = [this](const char* name, unsigned image) {
        auto* b = new CEdImgButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->LoadImages(image, kButtonFrames);
        return b;
    };
    m_renameButton = button("rename", kRenameImage);
    m_learnButton = button("learn", kLearnImage);
    m_undoButton = button("undo", kUndoImage);
    m_redoButton = button("redo", kRedoImage);
    m_deleteButton = button("deletePoint", kDeletePointImage);
    m_resetButton = button("reset", kResetImage);
    m_backButton = button("back", kBackImage);
    const unsigned separatorImages[6] = {kGrooveImage, kFillImage, kGrooveImage,
                                         kGrooveImage, kFillImage, kGrooveImage};
    for (int i = 0; i < 6; ++i) {
        m_separators[i] = new CEdImgPicture(this);
        m_separators[i]->LoadImage(separatorImages[i]);
        m_separators[i]->SetDecoration(true);
    }
    m_panel = new CEdImgPicture(this);
    m_panel->setObjectName(QStringLiteral("positionPanel"));
    m_panel->LoadImage(kPanelImage);
    // The graph tells assistive technology the position this panel shows.
    m_panel->SetDecoration(true);
    m_learnCard.LoadFromResource(kLearnCardImage);

    EnableUndoButton(false);
    EnableRedoButton(false);
    ApplyTexts();
    // Tab walks the points while the graph has the focus; past the last one it moves on.
    m_graph->SetTabKeeper([this](bool) { return std::exchange(m_tabStepped, false); });

    connect(m_nameText, &CEdImgPicture::clicked, this, &CEdTouchCurveEditWnd::OnF2);
    connect(m_renameButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnF2);
    connect(m_learnButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnLearn);
    connect(m_undoButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnUndo);
    connect(m_redoButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnRedo);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnDeletePoint);
    connect(m_resetButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnReset);
    connect(m_backButton, &QAbstractButton::clicked, this, &CEdTouchCurveEditWnd::OnClose);
}

CEdTouchCurveEditWnd::~CEdTouchCurveEditWnd() = default;

// ---- Frame, curve, clock -------------------------------------------------------------------

bool CEdTouchCurveEditWnd::EnsureDeviceReady()
{
    // Without a curve or a frame to send through there is nothing an edit could change.
    IEdFrameServices* frame = EdGetParentFrame(this);
    return m_curve && frame && frame->EnsureDeviceReady();
}

IEdSysExSender& CEdTouchCurveEditWnd::Sender()
{
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        return *frame;
    return DiscardingSender();
}

std::int64_t CEdTouchCurveEditWnd::Now() const
{
    return m_clock();
}

void CEdTouchCurveEditWnd::SetClock(std::function<std::int64_t()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<std::int64_t()>(SteadyMilliseconds);
}

int CEdTouchCurveEditWnd::Entry(int in) const
{
    return m_curve ? m_curve->GetPoint(in) : CEdTouchCurveData::kNoPoint;
}

bool CEdTouchCurveEditWnd::HasInnerPoint() const
{
    for (int in = kFirstEntry + 1; in < kLastEntry; ++in) {
        if (IsPoint(Entry(in)))
            return true;
    }
    return false;
}

EdGridPoint CEdTouchCurveEditWnd::PointBelow(int in) const
{
    for (int i = std::min(in, kLastEntry + 1) - 1; i >= kFirstEntry; --i) {
        if (IsPoint(Entry(i)))
            return {i, Entry(i)};
    }
    return {};
}

void CEdTouchCurveEditWnd::SetData(CEdTouchCurveData* curve)
{
    SetCurve(curve);
}

void CEdTouchCurveEditWnd::SetCurve(CEdTouchCurveData* curve)
{
    if (curve != m_curve) {
        // Another memory's curve: what was going on belongs to the old one, and the instrument
        // now shows the new one, so nothing of it is sent.
        if (IsLearning() && m_curve)
            ApplyLearnActions(m_learn.Abort(*m_curve, DiscardingSender()));
        StopVelocityHighlight();
        if (m_nameEdit) {
            CEdNameEdit* edit = std::exchange(m_nameEdit, nullptr);
            if (edit->hasFocus())
                m_graph->setFocus(Qt::OtherFocusReason);
            edit->hide();
            edit->deleteLater();
        }
        m_keyEdit = false;
    }
    m_curve = curve;
    m_dragging = false;
    m_hoverIn = -1;
    RefreshDisplayTable();
    m_nameText->setText(m_curve ? m_curve->GetName() : QString());
    // The buttons show what this curve's history allows.
    EnableUndoButton(m_curve && m_curve->CanUndo());
    EnableRedoButton(m_curve && m_curve->CanRedo());
    SelectMiddlePoint();
    if (m_deleteMode)
        DeleteModeOff();
    RedrawAll();
}

void CEdTouchCurveEditWnd::SetTexts(const QStringList& texts)
{
    // A null entry is one the text table has no line for: the default stays.
    for (int i = 0; i < TextCount && i < texts.size(); ++i) {
        if (!texts[i].isNull())
            m_texts[i] = texts[i];
    }
    ApplyTexts();
    m_painter.InvalidateBackdrop();
    update();
}

void CEdTouchCurveEditWnd::ApplyTexts()
{
    m_nameText->setToolTip(m_texts.value(TextRename));
    m_renameButton->setToolTip(m_texts.value(TextRename));
    m_deleteButton->setToolTip(m_texts.value(TextDeletePoint));
    m_undoButton->setToolTip(m_texts.value(TextUndo));
    m_redoButton->setToolTip(m_texts.value(TextRedo));
    m_backButton->setToolTip(m_texts.value(TextBack));
    m_resetButton->setToolTip(m_texts.value(TextReset));
    m_learnButton->setToolTip(m_texts.value(TextLearn));
    m_graph->setAccessibleName(m_texts.value(TextEditPosition));
    UpdateValueText();
}

QString CEdTouchCurveEditWnd::GetValueText() const
{
    if (m_selected.in < 0)
        return {};
    // Which point of how many, then the numbers the position panel shows under its labels.
    int number = 0;
    int count = 0;
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        if (IsPoint(Entry(in))) {
            ++count;
            if (in <= m_selected.in)
                number = count;
        }
    }
    return QStringLiteral("%1/%2: %3 %4, %5 %6")
        .arg(number)
        .arg(count)
        .arg(m_texts.value(TextInVelocity))
        .arg(m_selected.in)
        .arg(m_texts.value(TextOutVelocity))
        .arg(m_selected.out);
}

void CEdTouchCurveEditWnd::UpdateValueText()
{
    m_graph->SetValueText(GetValueText());
}

CEdImgButton* CEdTouchCurveEditWnd::GetButton(Control id) const
{
    switch (id) {
    case IdDeletePoint:
        return m_deleteButton;
    case IdUndo:
        return m_undoButton;
    case IdRedo:
        return m_redoButton;
    case IdRename:
        return m_renameButton;
    case IdBack:
        return m_backButton;
    case IdReset:
        return m_resetButton;
    case IdLearn:
        return m_learnButton;
    default:
        return nullptr;
    }
}

// ---- Geometry ------------------------------------------------------------------------------

EdGraphRect CEdTouchCurveEditWnd::GetPlotRect() const
{
    const QWidget* plot = m_graph->Plot();
    const QPoint topLeft = plot->mapTo(this, QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), topLeft.x() + plot->width(), topLeft.y() + plot->height()};
}

QPoint CEdTouchCurveEditWnd::PixelOf(int in, int out) const
{
    const EdPixelPoint p = EdGridToPixel(GetPlotRect(), in, out);
    return {p.x, p.y};
}

QPoint CEdTouchCurveEditWnd::GetPositionPanelOrigin() const
{
    return m_panel->geometry().topLeft();
}

bool CEdTouchCurveEditWnd::PixelToGrid(int x, int y, int* in, int* out) const
{
    const std::optional<EdGridPoint> grid = EdPixelToGrid(GetPlotRect(), x, y);
    if (!grid)
        return false;
    *in = grid->in;
    *out = grid->out;
    return true;
}

bool CEdTouchCurveEditWnd::HitTest(int in, int out, int* hitIn, int* hitOut, int radius) const
{
    *hitIn = *hitOut = -1;
    if (!m_curve)
        return false;
    const std::optional<EdGridPoint> hit = EdHitTest(m_curve->Points(), in, out, radius);
    if (!hit)
        return false;
    *hitIn = hit->in;
    *hitOut = hit->out;
    return true;
}

void CEdTouchCurveEditWnd::resizeEvent(QResizeEvent*)
{
    EndRename();
    StopLearning();
    LayoutControls();
    m_painter.InvalidateBackdrop();
}

void CEdTouchCurveEditWnd::LayoutControls()
{
    const QRect frame = m_backButton->GetFrameRect();
    const int w = frame.width();
    const int h = frame.height();
    m_nameText->setGeometry(0, 0, kNameWidth, m_nameText->GetImageRect().height());
    m_renameButton->setGeometry(kNameWidth, 0, w, h);
    // From the right edge leftwards, each beside the previous one.
    int x = width();
    auto place = [&x](QWidget* control, QSize size) {
        x -= size.width();
        control->setGeometry(x, 0, size.width(), size.height());
    };
    auto separator = [&](int i) { place(m_separators[i], m_separators[i]->GetImageRect().size()); };
    place(m_backButton, frame.size());
    separator(0);
    separator(1);
    separator(2);
    place(m_resetButton, frame.size());
    place(m_deleteButton, frame.size());
    place(m_redoButton, frame.size());
    place(m_undoButton, frame.size());
    separator(3);
    separator(4);
    separator(5);
    place(m_learnButton, frame.size());
    m_graph->setGeometry(0, kGraphTop, width(), std::max(0, height() - kGraphTop));
    m_panel->setGeometry(width() - kPanelWidth, kPanelTop, kPanelWidth, m_panel->GetImageRect().height());
}

// ---- Drawing -------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::DrawBackground(QPainter& painter)
{
    CEdCurveGraphPainter::DrawBackground(painter, rect());
}

void CEdTouchCurveEditWnd::DrawPositionPanel(QPainter& painter)
{
    // Caption and labels are part of the backdrop; only the numbers change.
    const bool selected = m_selected.in >= 0;
    CEdCurveGraphPainter::DrawPositionValues(painter, GetPositionPanelOrigin(),
                                             selected ? QString::number(m_selected.in) : QStringLiteral("-"),
                                             selected ? QString::number(m_selected.out) : QStringLiteral("-"));
}

void CEdTouchCurveEditWnd::DrawGraph(QPainter& painter)
{
    // Plot background and grid are part of the backdrop.
    if (IsLearning())
        DrawVelocityHighlight(painter);
    DrawCurve(painter);
    DrawCursor(painter);
    DrawLearningOverlay(painter);
}

void CEdTouchCurveEditWnd::DrawCursor(QPainter& painter)
{
    if (IsLearning())
        return;
    CEdCurveGraphPainter::DrawCursor(painter, GetPlotRect(), m_mousePixel, m_mouse);
}

void CEdTouchCurveEditWnd::DrawLearningOverlay(QPainter& painter)
{
    if (!IsLearning())
        return;
    const std::int64_t now = Now();
    CEdCurveGraphPainter::DrawLearningOverlay(
        painter, GetPlotRect(), m_learnCard.GetImage(), m_texts.value(TextInvitation), m_texts.value(TextWarning),
        m_texts.value(TextLearning), static_cast<int>(m_learn.Samples().size()), m_learn.Countdown(now));
}

void CEdTouchCurveEditWnd::DrawVelocityHighlight(QPainter& painter)
{
    const int countdown = m_learn.HighlightCountdown(Now());
    if (countdown <= 0)
        return;
    CEdCurveGraphPainter::DrawVelocityHighlight(painter, GetPlotRect(), m_display, m_learn.LastVelocity(), countdown);
}

void CEdTouchCurveEditWnd::DrawCurve(QPainter& painter)
{
    CEdCurveGraphPainter::DrawCurve(painter, GetPlotRect(), m_display, {m_hoverIn, m_selected, m_deleteMode});
}

void CEdTouchCurveEditWnd::EnsureBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    if (m_painter.HasBackdrop(size(), ratio))
        return;
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawBackground(painter);
    CEdCurveGraphPainter::DrawPlotBackdrop(painter, GetPlotRect());
    CEdCurveGraphPainter::DrawPositionLabels(painter, GetPositionPanelOrigin(), m_texts.value(TextEditPosition),
                                             m_texts.value(TextInVelocity), m_texts.value(TextOutVelocity));
    painter.end();
    m_painter.SetBackdrop(std::move(backdrop));
}

void CEdTouchCurveEditWnd::paintEvent(QPaintEvent* event)
{
    EnsureBackdrop();
    // A drag repaints the plot and the read-out's numbers: painted one rectangle at a time, each
    // with a plain rectangular clip, instead of once under a clip region.
    const QRegion& region = event->region();
    if (region.rectCount() <= kMaxPaintRects) {
        for (const QRect& rect : region)
            PaintRect(rect);
    } else {
        PaintRect(event->rect());
    }
}

void CEdTouchCurveEditWnd::PaintRect(const QRect& rect)
{
    C3PMemDC dc(this, rect);
    QPainter& painter = dc.Painter();
    const QRect area = dc.GetRect();
    const qreal ratio = devicePixelRatioF();
    painter.drawPixmap(area, m_painter.Backdrop(),
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    if (area.intersects(CEdCurveGraphPainter::PositionValuesRect(GetPositionPanelOrigin())))
        DrawPositionPanel(painter);
    const EdGraphRect plot = GetPlotRect();
    const QRect graph =
        QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom))
            .adjusted(-kGraphRepaintMargin, -kGraphRepaintMargin, kGraphRepaintMargin, kGraphRepaintMargin);
    if (area.intersects(graph))
        DrawGraph(painter);
}

void CEdTouchCurveEditWnd::RedrawAll()
{
    InvalidatePositionPanel();
    InvalidateGraph();
}

void CEdTouchCurveEditWnd::InvalidatePositionPanel()
{
    UpdateValueText();
    update(CEdCurveGraphPainter::PositionValuesRect(GetPositionPanelOrigin()));
}

void CEdTouchCurveEditWnd::InvalidateGraph()
{
    const EdGraphRect plot = GetPlotRect();
    update(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom))
               .adjusted(-kGraphRepaintMargin, -kGraphRepaintMargin, kGraphRepaintMargin, kGraphRepaintMargin));
}

void CEdTouchCurveEditWnd::InvalidateOverlay()
{
    update(CEdCurveGraphPainter::OverlayRect(GetPlotRect()));
}

// ---- Buttons -------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::EnableUndoButton(bool enable)
{
    if (m_undoButton->IsEnabledLook() != enable) {
        m_undoButton->SetEnabledLook(enable);
        m_undoButton->update();
    }
}

void CEdTouchCurveEditWnd::EnableRedoButton(bool enable)
{
    if (m_redoButton->IsEnabledLook() != enable) {
        m_redoButton->SetEnabledLook(enable);
        m_redoButton->update();
    }
}

void CEdTouchCurveEditWnd::SetLearnButton(bool pressed)
{
    m_learnButton->SetActive(pressed);
    m_learnButton->update();
}

void CEdTouchCurveEditWnd::SetDeleteButton(bool pressed)
{
    m_deleteButton->SetActive(pressed);
    m_deleteButton->update();
    InvalidateGraph();
}

void CEdTouchCurveEditWnd::DeleteModeOff()
{
    m_deleteMode = false;
    SetDeleteButton(false);
}

void CEdTouchCurveEditWnd::DeleteModeOn()
{
    m_deleteMode = true;
    SetDeleteButton(true);
}

// ---- Curve state ---------------------------------------------------------------------------

void CEdTouchCurveEditWnd::RefreshDisplayTable()
{
    if (m_curve)
        m_display = m_curve->Points();
    else
        m_display.fill(CEdTouchCurveData::kNoPoint);
}

void CEdTouchCurveEditWnd::SelectMiddlePoint()
{
    std::vector<EdGridPoint> points;
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        if (IsPoint(Entry(in)))
            points.push_back({in, Entry(in)});
    }
    const std::size_t count = points.size();
    if (count == 0)
        m_selected = {};
    else
        m_selected = points[count == 2 ? 0 : count / 2];
    m_origin = m_selected;
}

void CEdTouchCurveEditWnd::DeleteInnerPoint(int in)
{
    EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::PointDelete);
    EnableUndoButton(true);
    EnableRedoButton(false);
    const bool wasSelected = m_selected.in == in;
    m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
    RefreshDisplayTable();
    SendPoint(in, in);
    if (wasSelected) {
        m_selected = PointBelow(in);
        m_origin = m_selected;
    }
    if (m_hoverIn == in)
        m_hoverIn = -1;
    if (!HasInnerPoint())
        DeleteModeOff();
    RedrawAll();
}

// ---- Sending -------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::SendPoint(int in, int oldIn)
{
    if (!m_curve || in < kFirstEntry || in > kLastEntry)
        return;
    const int out = Entry(in);
    Sender().Send(
        EdMakeCurvePointMessage(oldIn < 0 ? in : oldIn, in, IsPoint(out) ? out : CEdTouchCurveData::kNoPoint));
}

void CEdTouchCurveEditWnd::SendCurveDifferences(bool againstRedo)
{
    if (m_curve)
        EdSendCurveAgainstHistory(*m_curve, Sender(), againstRedo);
}

void CEdTouchCurveEditWnd::SendResetMessage()
{
    Sender().Send(EdMakeCurveResetMessage());
}

void CEdTouchCurveEditWnd::SendName()
{
    if (m_curve)
        Sender().Send(EdMakeCurveNameMessage(m_curve->GetName()));
}

// ---- Mouse ---------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonDown(point);
    } else if (event->button() == Qt::RightButton) {
        std::unique_ptr<QMenu> menu = CreateContextMenu();
        if (QAction* chosen = menu->exec(event->globalPosition().toPoint()))
            OnCommand(chosen->data().toInt());
    }
}

void CEdTouchCurveEditWnd::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CEdTouchCurveEditWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp(event->position().toPoint());
}

void CEdTouchCurveEditWnd::leaveEvent(QEvent* event)
{
    if (!m_dragging) {
        m_mouse = {};
        m_mousePixel = {-1, -1};
        m_hoverIn = -1;
        InvalidateGraph();
    }
    QWidget::leaveEvent(event);
}

void CEdTouchCurveEditWnd::OnLeftButtonDown(QPoint point)
{
    BeginCommand(true);
    // Qt keeps sending the mouse to this window until the button goes up (the capture).
    int in = -1;
    int out = -1;
    if (!PixelToGrid(point.x(), point.y(), &in, &out) || !EnsureDeviceReady())
        return;
    int hitIn = -1;
    int hitOut = -1;
    const bool hit = HitTest(in, out, &hitIn, &hitOut, kHitRadius);
    if (m_deleteMode) {
        if (hit && IsInner(hitIn))
            DeleteInnerPoint(hitIn);
        return;
    }
    m_dragging = true;
    m_origin = {};
    EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::GraphPress);
    if (hit)
        m_origin = {hitIn, hitOut};
    RefreshDisplayTable();
    if (IsEnd(m_origin.in)) {
        m_display[At(m_origin.in)] = out;
        m_selected.in = m_origin.in;
    } else {
        // The point shows where the release will put it, also before the first move.
        if (m_origin.in >= 0)
            m_display[At(m_origin.in)] = CEdTouchCurveData::kNoPoint;
        m_display[At(in)] = out;
        m_selected.in = in;
    }
    m_selected.out = out;
    m_mouse = {in, out};
    m_mousePixel = point;
    m_hoverIn = -1;
    RedrawAll();
}

void CEdTouchCurveEditWnd::OnMouseMove(QPoint point)
{
    m_mousePixel = point;
    int in = -1;
    int out = -1;
    const EdGridPoint selectedBefore = m_selected;
    if (PixelToGrid(point.x(), point.y(), &in, &out)) {
        if (m_dragging && m_curve) {
            RefreshDisplayTable();
            if (IsEnd(m_origin.in)) {
                // The end points move only vertically.
                m_display[At(m_origin.in)] = out;
                m_selected = {m_origin.in, out};
            } else {
                if (m_origin.in >= 0)
                    m_display[At(m_origin.in)] = CEdTouchCurveData::kNoPoint;
                m_display[At(in)] = out;
                m_selected = {in, out};
            }
        } else {
            int hitIn = -1;
            int hitOut = -1;
            HitTest(in, out, &hitIn, &hitOut, kHitRadius);
            m_hoverIn = hitIn;
        }
        m_mouse = {in, out};
    } else {
        m_mouse = {};
        if (!m_dragging)
            m_hoverIn = -1;
    }
    InvalidateGraph();
    if (!(m_selected == selectedBefore))
        InvalidatePositionPanel();
}

void CEdTouchCurveEditWnd::OnLeftButtonUp(QPoint point)
{
    if (!m_dragging || m_deleteMode || !m_curve) {
        m_dragging = false;
        return;
    }
    int in = -1;
    int out = -1;
    const bool onGrid = PixelToGrid(point.x(), point.y(), &in, &out);
    if (IsEnd(m_origin.in)) {
        m_selected = {m_origin.in, onGrid ? out : m_selected.out};
        m_curve->SetPoint(m_origin.in, m_selected.out);
    } else {
        if (m_origin.in >= 0)
            m_curve->SetPoint(m_origin.in, CEdTouchCurveData::kNoPoint);
        // Released off the grid: the point stays where it was last shown.
        if (onGrid)
            m_selected = {in, out};
        m_curve->SetPoint(m_selected.in, m_selected.out);
    }
    RefreshDisplayTable();
    SendPoint(m_selected.in, m_origin.in);
    EnableUndoButton(true);
    EnableRedoButton(false);
    RedrawAll();
    m_origin = m_selected;
    m_dragging = false;
}

void CEdTouchCurveEditWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press and release before it have acted as a click; this only deletes.
    if (event->button() != Qt::LeftButton)
        return;
    BeginCommand(true);
    const QPoint point = event->position().toPoint();
    int in = -1;
    int out = -1;
    if (!PixelToGrid(point.x(), point.y(), &in, &out))
        return;
    int hitIn = -1;
    int hitOut = -1;
    if (!HitTest(in, out, &hitIn, &hitOut, kHitRadius) || !IsInner(hitIn) || !EnsureDeviceReady())
        return;
    DeleteInnerPoint(hitIn);
}

// ---- Context menu and commands -------------------------------------------------------------

std::unique_ptr<QMenu> CEdTouchCurveEditWnd::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&menu](const QString& text, const char* shortcut, Command command) {
        QAction* action = menu->addAction(text + QLatin1Char('\t') + QString::fromLatin1(shortcut));
        action->setData(int(command));
        return action;
    };
    QAction* learn = add(m_texts.value(TextLearn), "Space", CmdLearn);
    learn->setCheckable(true);
    learn->setChecked(IsLearning());
    menu->addSeparator();
    add(m_texts.value(TextUndo), "Ctrl+Z", CmdUndo)->setEnabled(m_undoButton->IsEnabledLook());
    add(m_texts.value(TextRedo), "Ctrl+Y", CmdRedo)->setEnabled(m_redoButton->IsEnabledLook());
    QAction* deletePoint = add(m_texts.value(TextDeletePoint), "Delete", CmdDeletePoint);
    deletePoint->setCheckable(true);
    deletePoint->setChecked(m_deleteMode);
    add(m_texts.value(TextReset), "F5", CmdReset);
    menu->addSeparator();
    add(m_texts.value(TextBack), "Back", CmdBack);
    return menu;
}

void CEdTouchCurveEditWnd::OnCommand(int command)
{
    switch (command) {
    case CmdDeletePoint:
        OnDeletePoint();
        break;
    case CmdUndo:
        OnUndo();
        break;
    case CmdRedo:
        OnRedo();
        break;
    case CmdRename:
        OnF2();
        break;
    case CmdBack:
        OnClose();
        break;
    case CmdReset:
        OnReset();
        break;
    case CmdLearn:
        OnLearn();
        break;
    default:
        break;
    }
}

void CEdTouchCurveEditWnd::BeginCommand(bool stopsLearning)
{
    // A key still held when something else happens: its change reaches the instrument now.
    if (m_keyEdit) {
        SendKeyEdit();
        m_keyEdit = false;
    }
    EndRename();
    if (stopsLearning)
        StopLearning();
}

void CEdTouchCurveEditWnd::OnDeletePoint()
{
    BeginCommand(true);
    if (m_deleteMode)
        DeleteModeOff();
    else
        DeleteModeOn();
}

void CEdTouchCurveEditWnd::OnUndo()
{
    BeginCommand(true);
    if (!EnsureDeviceReady() || !m_curve->CanUndo())
        return;
    // Undo, and the instrument gets what differs from the state just left.
    EdUndoCurve(*m_curve, Sender());
    EnableUndoButton(m_curve->CanUndo());
    EnableRedoButton(true);
    RefreshDisplayTable();
    SelectMiddlePoint();
    RedrawAll();
}

void CEdTouchCurveEditWnd::OnRedo()
{
    BeginCommand(true);
    if (!EnsureDeviceReady() || !m_curve->CanRedo())
        return;
    EdRedoCurve(*m_curve, Sender());
    EnableUndoButton(true);
    EnableRedoButton(m_curve->CanRedo());
    RefreshDisplayTable();
    SelectMiddlePoint();
    RedrawAll();
}

void CEdTouchCurveEditWnd::OnF2()
{
    BeginCommand(true);
    BeginRename();
}

void CEdTouchCurveEditWnd::OnClose()
{
    BeginCommand(true);
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        frame->ShowScreen(EdScreen::TouchCurveSelect);
}

void CEdTouchCurveEditWnd::OnReset()
{
    BeginCommand(true);
    if (!EnsureDeviceReady())
        return;
    EdResetCurve(*m_curve, Sender());
    EnableUndoButton(true);
    EnableRedoButton(false);
    RefreshDisplayTable();
    m_selected = {kFirstEntry, Entry(kFirstEntry)};
    m_origin = m_selected;
    DeleteModeOff();
    RedrawAll();
}

void CEdTouchCurveEditWnd::OnLearn()
{
    BeginCommand(false);
    if (IsLearning())
        StopLearning();
    else
        StartLearning();
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::KeyDown(QKeyEvent* event)
{
    if (!event || !m_curve)
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    // Shift+Tab arrives as Backtab.
    const bool nextPoint = key == Qt::Key_Tab && !shift;
    const bool previousPoint = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    m_tabStepped = false;
    if (!nextPoint && !previousPoint && !enter && !arrow)
        return;
    if (m_selected.in < 0 || !EnsureDeviceReady())
        return;
    EndRename();
    StopLearning();
    if (m_selected.in < 0)
        return;
    if (enter || arrow) {
        // One history step for the whole press, auto-repeats included.
        if (!m_keyEdit) {
            m_keyEditStart = m_curve->Points();
            EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::KeyEditStart);
            m_keyEdit = true;
            m_origin = m_selected;
        }
        EnableUndoButton(true);
        EnableRedoButton(false);
    }
    const int step = (modifiers & Qt::ControlModifier) ? 10 : 1;
    const int in = m_selected.in;
    if (nextPoint && in < kLastEntry) {
        for (int i = in + 1; i <= kLastEntry; ++i) {
            if (IsPoint(Entry(i))) {
                m_selected = {i, Entry(i)};
                break;
            }
        }
        m_origin = m_selected;
        m_tabStepped = m_selected.in != in;
    } else if (previousPoint && in > kFirstEntry) {
        m_selected = PointBelow(in);
        m_origin = m_selected;
        m_tabStepped = m_selected.in != in;
    } else if (enter && m_deleteMode) {
        if (IsInner(in)) {
            m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
            SendPoint(in, in);
            // Sent already: the key's release does not send it again.
            m_keyEditStart[At(in)] = CEdTouchCurveData::kNoPoint;
            m_selected = PointBelow(in);
            m_origin = m_selected;
            if (!HasInnerPoint())
                DeleteModeOff();
        }
    } else if (enter && !shift) {
        if (m_origin.in <= kLastEntry - 2 && !IsPoint(Entry(in + 1))) {
            m_curve->SetPoint(in + 1, m_selected.out);
            m_selected.in = in + 1;
            m_origin = m_selected;
        }
    } else if (enter) {
        if (m_origin.in >= 2 && !IsPoint(Entry(in - 1))) {
            m_curve->SetPoint(in - 1, m_selected.out);
            m_selected.in = in - 1;
            m_origin = m_selected;
        }
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right) && IsInner(in)) {
        const int to = key == Qt::Key_Left ? std::max(kFirstEntry + 1, in - step) : std::min(kLastEntry - 1, in + step);
        if (to != in) {
            m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
            m_curve->SetPoint(to, m_selected.out);
            m_selected.in = to;
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int out = std::clamp(m_selected.out + (key == Qt::Key_Up ? step : -step), 0, 127);
        m_curve->SetPoint(in, out);
        m_selected.out = out;
    }
    RefreshDisplayTable();
    RedrawAll();
}

void CEdTouchCurveEditWnd::KeyUp(QKeyEvent* event)
{
    // The platform repeats a held key as release/press pairs; only the real release ends it.
    if (!event || event->isAutoRepeat() || !m_keyEdit)
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        SendKeyEdit();
        m_origin = {m_selected.in, Entry(m_selected.in)};
        m_keyEdit = false;
        break;
    default:
        break;
    }
}

void CEdTouchCurveEditWnd::SendKeyEdit()
{
    if (!m_curve)
        return;
    if (m_selected.in >= 0)
        SendPoint(m_selected.in, m_origin.in);
    // A held key may have passed over other points or set several: whatever else changed since
    // the key went down goes too, so the instrument ends up with the curve shown.
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        if (in != m_selected.in && in != m_origin.in && Entry(in) != m_keyEditStart[At(in)])
            SendPoint(in, in);
    }
}

// ---- Rename --------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::BeginRename()
{
    if (m_nameEdit || !EnsureDeviceReady())
        return;
    m_nameEdit = new CEdNameEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setGeometry(m_nameText->geometry().adjusted(1, 1, -2, -2));
    m_nameEdit->setFont(EdUiFontPixels(12));
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_nameEdit->setAccessibleName(m_texts.value(TextRename));
    m_nameEdit->setText(m_curve->GetName());
    m_nameEdit->selectAll();
    m_nameEdit->show();
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

void CEdTouchCurveEditWnd::EndRename()
{
    if (!m_nameEdit)
        return;
    // Taken first: the readiness check may run a dialog whose events close the field again.
    CEdNameEdit* edit = std::exchange(m_nameEdit, nullptr);
    // A name longer than the field takes (from a foreign file) is kept unless the user typed.
    if (EnsureDeviceReady() && edit->isModified() && edit->text() != m_curve->GetName()) {
        m_curve->SetName(edit->text());
        SendName();
    }
    m_nameText->setText(m_curve ? m_curve->GetName() : QString());
    if (edit->hasFocus())
        m_graph->setFocus(Qt::OtherFocusReason);
    edit->hide();
    edit->deleteLater();
}

bool CEdTouchCurveEditWnd::event(QEvent* event)
{
    if (CEdWindowMessage::MessageOf(event) == WM_NAMEEDIT_CLOSE) {
        EndRename();
        return true;
    }
    if (event->type() == QEvent::Show) {
        // The graph is what the screen's keys edit; no button holds on to Space or Return.
        m_graph->setFocus(Qt::OtherFocusReason);
    } else if (event->type() == QEvent::Hide) {
        EdReleaseFocusWithin(this);
    }
    return QWidget::event(event);
}

// ---- Learning ------------------------------------------------------------------------------

bool CEdTouchCurveEditWnd::IsLearning() const
{
    return m_learn.IsLearning();
}

void CEdTouchCurveEditWnd::StartLearning()
{
    if (IsLearning() || !EnsureDeviceReady())
        return;
    ApplyLearnActions(m_learn.Start(*m_curve, Sender()));
}

void CEdTouchCurveEditWnd::StopLearning()
{
    if (!IsLearning() || !m_curve)
        return;
    ApplyLearnActions(m_learn.Abort(*m_curve, Sender()));
    StopVelocityHighlight();
}

void CEdTouchCurveEditWnd::ApplyLearnActions(const EdLearnActions& actions)
{
    if (actions.stopTimer)
        StopLearnCountdown();
    if (actions.startTimer)
        StartLearnCountdown();
    if (actions.curveReset) {
        EnableUndoButton(true);
        EnableRedoButton(false);
        RefreshDisplayTable();
        m_selected = {kFirstEntry, Entry(kFirstEntry)};
        m_origin = m_selected;
        DeleteModeOff();
    }
    if (actions.pressLearnButton)
        SetLearnButton(true);
    if (actions.releaseLearnButton)
        SetLearnButton(false);
    if (actions.selectMiddlePoint) {
        RefreshDisplayTable();
        SelectMiddlePoint();
    }
    if (actions.redrawGraph) {
        RefreshDisplayTable();
        RedrawAll();
    }
}

void CEdTouchCurveEditWnd::OnMidiNote(std::uint32_t packed)
{
    if (!m_curve || !IsLearning())
        return;
    const std::size_t before = m_learn.Samples().size();
    const EdLearnActions actions = m_learn.OnMidiNote(packed, Now(), *m_curve, Sender());
    if (m_learn.Samples().size() == before)
        return;
    ApplyLearnActions(actions);
    StartVelocityHighlight();
}

void CEdTouchCurveEditWnd::ComputeLearnedCurve()
{
    if (!m_curve)
        return;
    EdApplyLearnedCurve(*m_curve, m_learn.Samples());
    RefreshDisplayTable();
    RedrawAll();
}

void CEdTouchCurveEditWnd::StartLearnCountdown()
{
    m_learnTimer.start(kTimerPeriodMs, this);
}

void CEdTouchCurveEditWnd::StopLearnCountdown()
{
    m_learnTimer.stop();
}

void CEdTouchCurveEditWnd::StartVelocityHighlight()
{
    if (!m_learnTimer.isActive() && !m_highlightTimer.isActive())
        m_highlightTimer.start(kTimerPeriodMs, this);
}

void CEdTouchCurveEditWnd::StopVelocityHighlight()
{
    m_highlightTimer.stop();
}

// ---- Timers --------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::OnTimer(int timerId)
{
    if (timerId == kLearnTimerId) {
        if (!m_curve || m_learn.State() != EdLearnState::Collecting) {
            StopLearnCountdown();
            return;
        }
        ApplyLearnActions(m_learn.OnTimer(Now(), *m_curve, Sender()));
        InvalidateGraph();
    } else if (timerId == kHighlightTimerId) {
        InvalidateGraph();
        if (m_learn.HighlightCountdown(Now()) <= 0)
            StopVelocityHighlight();
    }
}

bool CEdTouchCurveEditWnd::IsTimerRunning(int timerId) const
{
    if (timerId == kLearnTimerId)
        return m_learnTimer.isActive();
    if (timerId == kHighlightTimerId)
        return m_highlightTimer.isActive();
    return false;
}

void CEdTouchCurveEditWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_learnTimer.timerId())
        OnTimer(kLearnTimerId);
    else if (event->timerId() == m_highlightTimer.timerId())
        OnTimer(kHighlightTimerId);
    else
        QWidget::timerEvent(event);
}
