#include "EdOffsetWnd.h"

#include "3PMemDC.h"
#include "EdEditorStatic.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdKeyOffset.h"
#include "EdMulDiv.h"
#include "EdOffsetData.h"
#include "EdOffsetGraph.h"
#include "EdScreenFocus.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr unsigned kUndoImage = 1017;
constexpr unsigned kRedoImage = 1018;
constexpr unsigned kResetImage = 1021;
constexpr unsigned kSeparatorImage = 1025;
constexpr unsigned kStripEndImage = 1026;
constexpr unsigned kPanelImage = 1027;
constexpr int kButtonFrames = 4;
constexpr int kGraphTop = 48;
constexpr int kPanelTop = 54;
constexpr int kPanelWidth = 461;

int Clamp(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

int ClampOffset(int value)
{
    return Clamp(value, CEdOffsetData::kMinOffset, CEdOffsetData::kMaxOffset);
}

std::size_t At(int key)
{
    return static_cast<std::size_t>(key);
}

const QStringList& DefaultTexts()
{
    static const QStringList texts{QStringLiteral("Edit Position"), QStringLiteral("Key"),  QStringLiteral("Offset"),
                                   QStringLiteral("Undo"),          QStringLiteral("Redo"), QStringLiteral("Reset")};
    return texts;
}

} // namespace

CEdOffsetWnd::CEdOffsetWnd(QWidget* parent)
    : QWidget(parent), m_lastSent(std::make_unique<CEdOffsetData>()), m_texts(DefaultTexts())
{
    // Mouse moves arrive without a button held: the crosshair and the tip follow the pointer.
    setMouseTracking(true);
    ResetSelection();

    m_graph = new CEdOffsetGraph(this);
    m_graph->setObjectName(QStringLiteral("graph"));
    m_undoButton = new CEdImgButton(this);
    m_undoButton->setObjectName(QStringLiteral("undo"));
    m_redoButton = new CEdImgButton(this);
    m_redoButton->setObjectName(QStringLiteral("redo"));
    m_resetButton = new CEdImgButton(this);
    m_resetButton->setObjectName(QStringLiteral("reset"));
    m_separator = new CEdImgPicture(this);
    m_stripEnd = new CEdImgPicture(this);
    m_panel = new CEdImgPicture(this);

    m_undoButton->LoadImages(kUndoImage, kButtonFrames);
    m_redoButton->LoadImages(kRedoImage, kButtonFrames);
    m_resetButton->LoadImages(kResetImage, kButtonFrames);
    m_separator->LoadImage(kSeparatorImage);
    m_stripEnd->LoadImage(kStripEndImage);
    m_panel->LoadImage(kPanelImage);
    // The graph tells assistive technology what the panel shows.
    for (CEdImgPicture* decoration : {m_separator, m_stripEnd, m_panel})
        decoration->SetDecoration(true);
    EnableUndoButton(false);
    EnableRedoButton(false);
    ApplyTexts();

    connect(m_undoButton, &QAbstractButton::clicked, this, [this] { OnUndo(); });
    connect(m_redoButton, &QAbstractButton::clicked, this, [this] { OnRedo(); });
    connect(m_resetButton, &QAbstractButton::clicked, this, [this] { OnReset(); });
}

CEdOffsetWnd::~CEdOffsetWnd() = default;

int CEdOffsetWnd::Flag(const EdKeyValues& values, int key)
{
    return key >= 0 && key < kKeyCount ? values[At(key)] : 0;
}

int CEdOffsetWnd::OffsetOf(int key) const
{
    return m_data ? m_data->GetOffset(static_cast<unsigned>(key)) : 0;
}

bool CEdOffsetWnd::EnsureDeviceReady()
{
    // Without data or a frame to send through there is nothing an edit could change.
    IEdFrameServices* frame = EdGetParentFrame(this);
    return m_data && frame && frame->EnsureDeviceReady();
}

// ---- Drawing -------------------------------------------------------------------------------

CEdOffsetPlotGeometry CEdOffsetWnd::GetPlotGeometry() const
{
    const QWidget* plot = m_graph->PlotArea();
    return CEdOffsetPlotGeometry(QRect(plot->mapTo(this, QPoint(0, 0)), plot->size()));
}

QPoint CEdOffsetWnd::GetEditPositionOrigin() const
{
    return m_panel->geometry().topLeft();
}

void CEdOffsetWnd::DrawBackground(QPainter& painter)
{
    CEdOffsetGraphPainter::DrawBackground(painter, rect());
}

void CEdOffsetWnd::DrawEditPosition(QPainter& painter)
{
    // The caption and labels are part of the backdrop; only the values change.
    QString keyText = QStringLiteral("-");
    QString valueText = QStringLiteral("-");
    if (GetSelectedCount() == 1) {
        const auto it = std::find_if(m_selected.begin(), m_selected.end(), [](int s) { return s != 0; });
        const int key = static_cast<int>(it - m_selected.begin());
        keyText = GetKeyName(key);
        valueText = QString::number(m_workingValue[At(key)]);
    }
    CEdOffsetGraphPainter::DrawEditPositionValues(painter, GetEditPositionOrigin(), keyText, valueText);
}

void CEdOffsetWnd::DrawGraph(QPainter& painter)
{
    // The plot itself is part of the backdrop.
    const CEdOffsetPlotGeometry plot = GetPlotGeometry();
    DrawHeldKeys(painter, plot);
    DrawBars(painter, plot);
    DrawCursor(painter, plot);
}

void CEdOffsetWnd::DrawCursor(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    QString tip;
    if (m_hoverKey != -1)
        tip = GetKeyName(m_hoverKey) + QStringLiteral(", ") + QString::number(m_hoverValue);
    CEdOffsetGraphPainter::DrawCursor(painter, plot, m_mouse, tip);
}

void CEdOffsetWnd::DrawHeldKeys(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    CEdOffsetGraphPainter::DrawHeldKeys(painter, plot, m_held);
}

void CEdOffsetWnd::DrawBars(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    CEdOffsetGraphPainter::DrawBars(painter, plot, m_display, m_selected, m_workingValue, m_group);
}

void CEdOffsetWnd::EnsureBackdrop()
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
    CEdOffsetGraphPainter::DrawEditPositionLabels(painter, GetEditPositionOrigin(), m_texts.value(TextCaption),
                                                  m_texts.value(TextKey), m_texts.value(TextOffset));
    CEdOffsetGraphPainter::DrawPlotBackdrop(painter, GetPlotGeometry());
    painter.end();
    m_painter.SetBackdrop(std::move(backdrop));
}

void CEdOffsetWnd::paintEvent(QPaintEvent* event)
{
    EnsureBackdrop();
    C3PMemDC dc(this, event->rect());
    QPainter& painter = dc.Painter();
    const QRect area = dc.GetRect();
    painter.drawPixmap(area, m_painter.Backdrop(),
                       QRectF(area.topLeft() * devicePixelRatioF(), area.size() * devicePixelRatioF()).toRect());
    DrawEditPosition(painter);
    DrawGraph(painter);
}

// ---- Layout -------------------------------------------------------------------------------

void CEdOffsetWnd::resizeEvent(QResizeEvent*)
{
    const QRect frame = m_resetButton->GetFrameRect();
    const int w = frame.width();
    const int h = frame.height();
    const int right = width();
    // The row ends at the window's edge: the strip end closes it at its own width.
    m_stripEnd->setGeometry(right - m_stripEnd->GetImageRect().width(), 0, m_stripEnd->GetImageRect().width(), h);
    m_separator->setGeometry(m_stripEnd->x() - 2, 0, 2, h);
    m_resetButton->setGeometry(m_separator->x() - w, 0, w, h);
    m_redoButton->setGeometry(m_resetButton->x() - w, 0, w, h);
    m_undoButton->setGeometry(m_redoButton->x() - w, 0, w, h);
    m_graph->setGeometry(0, kGraphTop, right, height() - kGraphTop);
    m_panel->setGeometry(right - kPanelWidth, kPanelTop, kPanelWidth, m_panel->GetImageRect().height());
    m_painter.InvalidateBackdrop();
}

// ---- Invalidation ---------------------------------------------------------------------------

void CEdOffsetWnd::InvalidateEditArea()
{
    InvalidateEditPosition();
    InvalidateGraph();
}

void CEdOffsetWnd::InvalidateKeys(const EdKeyValues& flags)
{
    const CEdOffsetPlotGeometry plot = GetPlotGeometry();
    for (int key = 0; key < kKeyCount; ++key) {
        if (flags[At(key)])
            update(plot.ColumnUpdateRect(key));
    }
}

void CEdOffsetWnd::InvalidateEditPosition()
{
    UpdateValueText();
    update(CEdOffsetGraphPainter::EditPositionUpdateRect(GetEditPositionOrigin()));
}

void CEdOffsetWnd::InvalidateGraph()
{
    update(GetPlotGeometry().Bounds());
}

void CEdOffsetWnd::EnableUndoButton(bool enable)
{
    if (m_undoButton->IsEnabledLook() != enable) {
        m_undoButton->SetEnabledLook(enable);
        m_undoButton->update();
    }
}

void CEdOffsetWnd::EnableRedoButton(bool enable)
{
    if (m_redoButton->IsEnabledLook() != enable) {
        m_redoButton->SetEnabledLook(enable);
        m_redoButton->update();
    }
}

// ---- State ---------------------------------------------------------------------------------

bool CEdOffsetWnd::HitTest(int x, int y, int* key, int* value) const
{
    return GetPlotGeometry().HitTest(x, y, key, value);
}

void CEdOffsetWnd::RefreshDisplay()
{
    for (int key = 0; key < kKeyCount; ++key)
        m_display[At(key)] = OffsetOf(key);
}

void CEdOffsetWnd::ResetSelection()
{
    m_dragging = false;
    m_selected.fill(0);
    m_workingValue.fill(0);
    m_held.fill(0);
    m_group.fill(0);
    m_groupStart.fill(0);
    m_anchorKey = m_cursorKey = kDefaultKey;
    m_selected[At(kDefaultKey)] = 1;
    m_groupReference = 0;
    m_hoverKey = m_hoverValue = -1;
    m_arrowEditActive = false;
}

QString CEdOffsetWnd::GetKeyName(int key) const
{
    return EdKeyName(key);
}

void CEdOffsetWnd::SetData(CEdOffsetData* offsetData)
{
    m_data = offsetData;
    for (int key = 0; key < kKeyCount; ++key)
        m_lastSent->SetOffset(static_cast<unsigned>(key), OffsetOf(key));
    RefreshDisplay();
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_selected[At(key)])
            m_workingValue[At(key)] = OffsetOf(key);
    }
}

int CEdOffsetWnd::GetKeyCount() const
{
    return kKeyCount;
}

int CEdOffsetWnd::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(m_selected.begin(), m_selected.end(), [](int s) { return s != 0; }));
}

void CEdOffsetWnd::ClearSelection()
{
    m_selected.fill(0);
    m_workingValue.fill(0);
}

void CEdOffsetWnd::SelectAlone(int key, int workingValue)
{
    ClearSelection();
    m_anchorKey = m_cursorKey = key;
    m_selected[At(key)] = 1;
    m_workingValue[At(key)] = workingValue;
}

void CEdOffsetWnd::SetTexts(const QStringList& texts)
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

void CEdOffsetWnd::ApplyTexts()
{
    m_undoButton->setToolTip(m_texts.value(TextUndo));
    m_redoButton->setToolTip(m_texts.value(TextRedo));
    m_resetButton->setToolTip(m_texts.value(TextReset));
    m_graph->setAccessibleName(m_texts.value(TextCaption));
    UpdateValueText();
}

QString CEdOffsetWnd::GetValueText() const
{
    QList<int> keys;
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_selected[At(key)])
            keys << key;
    }
    if (keys.isEmpty())
        return {};
    const QString keyLabel = m_texts.value(TextKey);
    if (keys.size() > 1) {
        return QStringLiteral("%1 %2-%3 (%4)")
            .arg(keyLabel, GetKeyName(keys.first()), GetKeyName(keys.last()))
            .arg(keys.size());
    }
    // The key and the value the edit position panel shows, with its labels.
    const int value = m_workingValue[At(keys.first())];
    const QString signedValue = value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    return QStringLiteral("%1 %2, %3 %4")
        .arg(keyLabel, GetKeyName(keys.first()), m_texts.value(TextOffset), signedValue);
}

void CEdOffsetWnd::UpdateValueText()
{
    if (m_graph)
        m_graph->SetValueText(GetValueText());
}

// ---- Mouse ---------------------------------------------------------------------------------

void CEdOffsetWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonDown(point, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        std::unique_ptr<QMenu> menu = CreateContextMenu();
        if (QAction* chosen = menu->exec(event->globalPosition().toPoint()))
            OnCommand(chosen->data().toInt());
    }
}

void CEdOffsetWnd::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint(), event->modifiers());
}

void CEdOffsetWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp(event->position().toPoint(), event->modifiers());
}

bool CEdOffsetWnd::HasGroup() const
{
    return std::any_of(m_group.begin(), m_group.end(), [](int g) { return g != 0; });
}

void CEdOffsetWnd::MoveGroup(int value)
{
    for (int key = 0; key < kKeyCount; ++key) {
        if (!m_group[At(key)])
            continue;
        m_data->SetOffset(static_cast<unsigned>(key), ClampOffset(m_groupStart[At(key)] + value - m_groupReference));
        m_selected[At(key)] = 1;
        m_workingValue[At(key)] = value;
    }
}

void CEdOffsetWnd::SetLine(int fromKey, int fromValue, int toKey, int toValue)
{
    const int lo = std::min(fromKey, toKey);
    const int hi = std::max(fromKey, toKey);
    const int vlo = fromKey < toKey ? fromValue : toValue;
    const int vhi = fromKey < toKey ? toValue : fromValue;
    for (int n = 0; n <= hi - lo; ++n)
        m_data->SetOffset(static_cast<unsigned>(lo + n), vlo + MulDiv(n, vhi - vlo, hi - lo));
}

void CEdOffsetWnd::OnLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    if (!EnsureDeviceReady())
        return;
    // Qt keeps sending the mouse to this window until the button goes up (the capture).
    int key = 0;
    int value = 0;
    if (HitTest(point.x(), point.y(), &key, &value)) {
        m_dragging = true;
        m_data->PushHistory();
        RefreshDisplay();
        bool anyHeld = false;
        for (int i = 0; i < kKeyCount; ++i) {
            if (!m_held[At(i)])
                continue;
            anyHeld = true;
            m_group[At(i)] = 1;
            m_groupStart[At(i)] = OffsetOf(i);
            m_groupReference = value;
        }
        if (!anyHeld) {
            m_display[At(key)] = value;
            if (modifiers & Qt::ShiftModifier) {
                m_cursorKey = key;
                for (int i = std::min(m_anchorKey, key); i <= std::max(m_anchorKey, key); ++i) {
                    m_selected[At(i)] = 1;
                    m_workingValue[At(i)] = i == key ? value : OffsetOf(i);
                }
            } else {
                if (!(modifiers & Qt::ControlModifier))
                    ClearSelection();
                m_anchorKey = m_cursorKey = key;
                m_selected[At(key)] = 1;
                m_workingValue[At(key)] = value;
            }
        }
        InvalidateEditArea();
    }
    setFocus(Qt::MouseFocusReason);
}

void CEdOffsetWnd::OnMouseMove(QPoint point, Qt::KeyboardModifiers modifiers)
{
    m_mouse = point;
    int key = 0;
    int value = 0;
    if (!HitTest(point.x(), point.y(), &key, &value)) {
        m_hoverKey = -1;
        m_hoverValue = 0;
        InvalidateEditArea();
        return;
    }
    if (m_dragging && m_data) {
        if (HasGroup()) {
            MoveGroup(value);
        } else {
            if (m_hoverKey == -1 || m_hoverKey == key)
                m_data->SetOffset(static_cast<unsigned>(key), value);
            else
                SetLine(m_hoverKey, m_hoverValue, key, value);
            if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
                SelectAlone(key, value);
        }
        // Shown after the change, so the bar under the pointer follows it on this very move.
        RefreshDisplay();
    }
    m_hoverKey = key;
    m_hoverValue = value;
    InvalidateEditArea();
}

void CEdOffsetWnd::OnLeftButtonUp(QPoint point, Qt::KeyboardModifiers modifiers)
{
    if (!m_dragging || !m_data)
        return;
    int key = 0;
    int value = 0;
    const bool hit = HitTest(point.x(), point.y(), &key, &value);
    const bool group = HasGroup();
    if (hit && group) {
        MoveGroup(value);
    } else if (hit) {
        m_data->SetOffset(static_cast<unsigned>(key), value);
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            SelectAlone(key, value);
    }
    if (group) {
        m_group.fill(0);
        m_groupStart.fill(0);
        for (int i = 0; i < kKeyCount; ++i) {
            if (m_selected[At(i)])
                m_workingValue[At(i)] = OffsetOf(i);
        }
        m_groupReference = 0;
    }
    StartSendTimer();
    RefreshDisplay();
    EnableUndoButton(true);
    EnableRedoButton(false);
    InvalidateEditArea();
    m_dragging = false;
}

std::unique_ptr<QMenu> CEdOffsetWnd::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction* undo = menu->addAction(m_texts.value(TextUndo) + QStringLiteral("\tCtrl+Z"));
    undo->setData(int(CmdUndo));
    undo->setEnabled(m_undoButton->IsEnabledLook());
    QAction* redo = menu->addAction(m_texts.value(TextRedo) + QStringLiteral("\tCtrl+Y"));
    redo->setData(int(CmdRedo));
    redo->setEnabled(m_redoButton->IsEnabledLook());
    QAction* reset = menu->addAction(m_texts.value(TextReset) + QStringLiteral("\tF5"));
    reset->setData(int(CmdReset));
    return menu;
}

void CEdOffsetWnd::OnCommand(int command)
{
    switch (command) {
    case CmdUndo:
        OnUndo();
        break;
    case CmdRedo:
        OnRedo();
        break;
    case CmdReset:
        OnReset();
        break;
    default:
        break;
    }
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdOffsetWnd::KeyDown(QKeyEvent* event)
{
    if (!event)
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    if (control && key == Qt::Key_A) {
        for (int i = 0; i < kKeyCount; ++i) {
            m_selected[At(i)] = 1;
            m_workingValue[At(i)] = OffsetOf(i);
        }
        InvalidateEditArea();
        return;
    }
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (!horizontal && !vertical)
        return;
    if (!EnsureDeviceReady())
        return;
    // One undo step for a whole press, auto-repeats included.
    if (!m_arrowEditActive) {
        m_data->PushHistory();
        m_arrowEditActive = true;
    }
    EnableUndoButton(true);
    EnableRedoButton(false);

    if (horizontal) {
        const int step = (control ? 12 : 1) * (key == Qt::Key_Left ? -1 : 1);
        ClearSelection();
        if (modifiers & Qt::ShiftModifier) {
            m_cursorKey = Clamp(m_cursorKey + step, 0, kKeyCount - 1);
            for (int i = std::min(m_anchorKey, m_cursorKey); i <= std::max(m_anchorKey, m_cursorKey); ++i) {
                m_selected[At(i)] = 1;
                m_workingValue[At(i)] = OffsetOf(i);
            }
        } else {
            SelectAlone(Clamp(m_anchorKey + step, 0, kKeyCount - 1), 0);
            m_workingValue[At(m_anchorKey)] = OffsetOf(m_anchorKey);
        }
    } else {
        const int step = (control ? 10 : 1) * (key == Qt::Key_Down ? -1 : 1);
        for (int i = 0; i < kKeyCount; ++i) {
            if (!m_selected[At(i)])
                continue;
            m_workingValue[At(i)] = ClampOffset(m_workingValue[At(i)] + step);
            m_data->SetOffset(static_cast<unsigned>(i), m_workingValue[At(i)]);
        }
        InvalidateKeys(m_selected);
    }
    RefreshDisplay();
    InvalidateEditArea();
}

void CEdOffsetWnd::KeyUp(QKeyEvent* event)
{
    // The platform repeats a held key as press/release pairs; only the real release ends the step.
    if (!event || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        StartSendTimer();
        m_arrowEditActive = false;
        break;
    default:
        break;
    }
}

// ---- Undo, Redo, Reset ---------------------------------------------------------------------

void CEdOffsetWnd::OnUndo()
{
    if (!EnsureDeviceReady())
        return;
    if (m_data->CanUndo()) {
        m_data->Undo();
        for (int i = 0; i < kKeyCount; ++i) {
            if (m_selected[At(i)])
                m_workingValue[At(i)] = OffsetOf(i);
        }
        if (!m_data->CanUndo())
            EnableUndoButton(false);
        EnableRedoButton(true);
    }
    RefreshDisplay();
    StartSendTimer();
    InvalidateEditArea();
}

void CEdOffsetWnd::OnRedo()
{
    if (!EnsureDeviceReady())
        return;
    if (m_data->CanRedo()) {
        m_data->Redo();
        for (int i = 0; i < kKeyCount; ++i) {
            if (m_selected[At(i)])
                m_workingValue[At(i)] = OffsetOf(i);
        }
        EnableUndoButton(true);
        if (!m_data->CanRedo())
            EnableRedoButton(false);
    }
    RefreshDisplay();
    StartSendTimer();
    InvalidateEditArea();
}

void CEdOffsetWnd::OnReset()
{
    if (!EnsureDeviceReady())
        return;
    // A snapshot only when Undo would not already bring back the present state.
    CEdOffsetData scratch;
    m_data->PeekUndo(&scratch);
    if (!m_data->IsEqual(&scratch))
        m_data->PushHistory();
    EnableUndoButton(true);
    EnableRedoButton(false);
    m_data->Reset();
    RefreshDisplay();
    StartSendTimer();
    ResetSelection();
    InvalidateEditArea();
}

// ---- Sending -------------------------------------------------------------------------------

void CEdOffsetWnd::StartSendTimer()
{
    m_sendTimer.start(kSendDelayMs, this);
}

void CEdOffsetWnd::SendChangedKeys()
{
    if (!m_data)
        return;
    for (int key = 0; key < kKeyCount; ++key) {
        if (OffsetOf(key) != m_lastSent->GetOffset(static_cast<unsigned>(key)))
            SendKeyOffset(key);
    }
    // Also after a failed send: a key is sent again only when it changes again.
    for (int key = 0; key < kKeyCount; ++key)
        m_lastSent->SetOffset(static_cast<unsigned>(key), OffsetOf(key));
}

void CEdOffsetWnd::SendKeyOffset(int key)
{
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        frame->Send(EdMakeKeyOffsetMessage(key, OffsetOf(key)));
}

// ---- Keys played on the instrument ---------------------------------------------------------

void CEdOffsetWnd::OnDeviceNote(std::uint32_t packed)
{
    const unsigned status = packed & 0xF0u;
    const int note = static_cast<int>((packed >> 8) & 0xFFu);
    const unsigned velocity = (packed >> 16) & 0xFFu;
    if (status != 0x80u && status != 0x90u)
        return;
    const int key = note - CEdOffsetData::kFirstNote;
    if (key < 0 || key >= kKeyCount)
        return;
    const bool pressed = status == 0x90u && velocity != 0;
    EdKeyValues changed{};
    m_held[At(key)] = pressed ? 1 : 0;
    changed[At(key)] = 1;
    if (pressed) {
        for (int i = 0; i < kKeyCount; ++i) {
            if (m_selected[At(i)] && !m_held[At(i)]) {
                m_selected[At(i)] = 0;
                m_workingValue[At(i)] = 0;
                changed[At(i)] = 1;
            }
        }
        m_selected[At(key)] = 1;
        m_workingValue[At(key)] = OffsetOf(key);
        m_anchorKey = m_cursorKey = key;
    } else {
        StartReleaseTimer();
        m_selected[At(key)] = 0;
        m_workingValue[At(key)] = 0;
    }
    InvalidateKeys(changed);
    InvalidateEditPosition();
}

void CEdOffsetWnd::StartReleaseTimer()
{
    if (!m_releaseTimer.isActive()) {
        m_savedSelected = m_selected;
        m_savedWorkingValue = m_workingValue;
    }
    m_releaseCounter = 0;
    m_releaseTimer.start(kReleasePeriodMs, this);
}

void CEdOffsetWnd::StopReleaseTimer()
{
    m_releaseTimer.stop();
}

void CEdOffsetWnd::OnReleaseTick()
{
    // The fifth tick after the last release: by then a chord has been let go completely.
    if (m_releaseCounter > 6) {
        if (GetSelectedCount() == 0) {
            m_selected = m_savedSelected;
            m_workingValue = m_savedWorkingValue;
        }
        StopReleaseTimer();
        InvalidateKeys(m_savedSelected);
        InvalidateEditPosition();
    }
    m_releaseCounter += 2;
}

// ---- Timers --------------------------------------------------------------------------------

void CEdOffsetWnd::OnTimer(int timerId)
{
    if (timerId == kSendTimerId) {
        m_sendTimer.stop();
        SendChangedKeys();
    } else if (timerId == kReleaseTimerId) {
        OnReleaseTick();
    }
}

bool CEdOffsetWnd::IsTimerRunning(int timerId) const
{
    if (timerId == kSendTimerId)
        return m_sendTimer.isActive();
    if (timerId == kReleaseTimerId)
        return m_releaseTimer.isActive();
    return false;
}

void CEdOffsetWnd::showEvent(QShowEvent* event)
{
    // The graph is what the screen's keys edit; no button holds on to Space or Return.
    m_graph->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void CEdOffsetWnd::hideEvent(QHideEvent* event)
{
    EdReleaseFocusWithin(this);
    QWidget::hideEvent(event);
}

void CEdOffsetWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sendTimer.timerId())
        OnTimer(kSendTimerId);
    else if (event->timerId() == m_releaseTimer.timerId())
        OnTimer(kReleaseTimerId);
    else
        QWidget::timerEvent(event);
}
