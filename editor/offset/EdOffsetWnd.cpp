/*
 * Hosts the offset screen: a Qt widget that lays out the button strip, the graph frame and the
 * read-out panel, and paints the whole graph itself. It turns mouse and key input into calls on
 * CEdOffsetEditState or, while calibrating, on the calibration object. Both report changes by
 * signals, which become repaints of the touched key columns, the read-out or the plot, and the
 * Undo and Redo buttons' look. A paint copies the cached backdrop held by CEdOffsetGraphPainter
 * and draws held keys, bars, calibration marks, crosshair and read-out values over it; resizing
 * and new texts drop that cache.
 */
#include "EdOffsetWnd.h"

#include "3PMemDC.h"
#include "EdAccessibleTexts.h"
#include "EdEditorStatic.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdKeyOffset.h"
#include "EdOffsetData.h"
#include "EdOffsetGraph.h"
#include "EdScreenFocus.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {

constexpr unsigned kUndoImage = 1017;
constexpr unsigned kRedoImage = 1018;
constexpr unsigned kResetImage = 1021;
constexpr unsigned kCalibrateImage = 1064;
constexpr unsigned kApplyImage = 1065;
constexpr unsigned kSeparatorImage = 1025;
constexpr unsigned kStripEndImage = 1026;
constexpr unsigned kPanelImage = 1027;
constexpr int kButtonFrames = 4;
constexpr int kGraphTop = 48;
constexpr int kPanelTop = 54;
constexpr int kPanelWidth = 461;

} // namespace

QStringList CEdOffsetWnd::DefaultTexts()
{
    // These entries are read back by index through m_texts.value(Text...) and replaced by index in
    // SetTexts, so an entry's place in this list decides what it labels.
    return {QStringLiteral("Edit Position"),
            QStringLiteral("Key"),
            QStringLiteral("Offset"),
            QStringLiteral("Undo"),
            QStringLiteral("Redo"),
            QStringLiteral("Reset"),
            QStringLiteral("Even out the keys by playing"),
            QStringLiteral("Apply the proposed offsets"),
            QStringLiteral("Play every key three times, evenly, at the same strength"),
            QStringLiteral("%1 of %2 keys"),
            QStringLiteral("Odd strikes left out: %1, keys too uneven: %2 (right-click one to include it)"),
            QStringLiteral("Click a key to even the others to it. Enter applies, Esc cancels.")};
}

CEdOffsetWnd::CEdOffsetWnd(QWidget* parent)
    : QWidget(parent),
      m_state([this] { return EdGetFrameDevice(this); }),
      m_calibration(
          m_state, [this] { return EdGetFrameDevice(this); },
          [this]() -> IEdMemoryLoan* {
              // The device and the frame are looked up at each call; without a parent frame the
              // calibration gets no memory loan.
              IEdFrameServices* frame = EdGetParentFrame(this);
              return frame ? frame->MemoryLoan() : nullptr;
          }),
      m_texts(DefaultTexts())
{
    // Mouse moves arrive without a button held: the crosshair and the tip follow the pointer.
    setMouseTracking(true);

    m_graph = new CEdOffsetGraph(this);
    m_graph->setObjectName(QStringLiteral("graph"));
    // The graph frame gets the same offset range the plot's hit test yields.
    m_graph->SetValueRange(CEdOffsetData::kMinOffset, CEdOffsetData::kMaxOffset);
    m_undoButton = new CEdImgButton(this);
    m_undoButton->setObjectName(QStringLiteral("undo"));
    m_redoButton = new CEdImgButton(this);
    m_redoButton->setObjectName(QStringLiteral("redo"));
    m_resetButton = new CEdImgButton(this);
    m_resetButton->setObjectName(QStringLiteral("reset"));
    m_calibrateButton = new CEdImgButton(this);
    m_calibrateButton->setObjectName(QStringLiteral("calibrate"));
    // On while the keys are being evened out: a switch to assistive technology.
    m_calibrateButton->SetSwitch(true);
    m_applyButton = new CEdImgButton(this);
    m_applyButton->setObjectName(QStringLiteral("apply"));
    // Apply starts hidden; the strip keeps a slot for it left of Calibrate.
    m_applyButton->hide();
    m_separator = new CEdImgPicture(this);
    m_stripEnd = new CEdImgPicture(this);
    m_panel = new CEdImgPicture(this);

    m_undoButton->LoadImages(kUndoImage, kButtonFrames);
    m_redoButton->LoadImages(kRedoImage, kButtonFrames);
    m_resetButton->LoadImages(kResetImage, kButtonFrames);
    m_calibrateButton->LoadImages(kCalibrateImage, kButtonFrames);
    m_applyButton->LoadImages(kApplyImage, kButtonFrames);
    m_separator->LoadImage(kSeparatorImage);
    m_stripEnd->LoadImage(kStripEndImage);
    m_panel->LoadImage(kPanelImage);
    // The graph tells assistive technology what the panel shows.
    for (CEdImgPicture* decoration : {m_separator, m_stripEnd, m_panel})
        decoration->SetDecoration(true);
    // The buttons start from the state's current offer; later changes arrive through the
    // connections below.
    EnableUndoButton(m_state.IsUndoOffered());
    EnableRedoButton(m_state.IsRedoOffered());
    ApplyTexts();

    connect(m_undoButton, &QAbstractButton::clicked, this, [this] { OnUndo(); });
    connect(m_redoButton, &QAbstractButton::clicked, this, [this] { OnRedo(); });
    connect(m_resetButton, &QAbstractButton::clicked, this, [this] { OnReset(); });
    connect(m_calibrateButton, &QAbstractButton::clicked, this, [this] { OnCalibrate(); });
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { ApplyCalibration(); });
    connect(&m_calibration, &CEdOffsetCalibration::activeChanged, this, [this](bool on) { OnCalibrationActive(on); });
    connect(&m_calibration, &CEdOffsetCalibration::changed, this, [this] { InvalidateEditArea(); });

    connect(&m_state, &CEdOffsetEditState::changed, this, [this] { InvalidateEditArea(); });
    // keysChanged repaints only the flagged columns and the read-out, while changed repaints the
    // whole plot and the read-out.
    connect(&m_state, &CEdOffsetEditState::keysChanged, this, [this](const EdKeyValues& keys) {
        InvalidateKeys(keys);
        InvalidateEditPosition();
    });
    // While calibrating the buttons look off; they take the state's offer back afterwards.
    connect(&m_state, &CEdOffsetEditState::undoOfferedChanged, this, [this](bool on) {
        if (!IsCalibrating())
            EnableUndoButton(on);
    });
    connect(&m_state, &CEdOffsetEditState::redoOfferedChanged, this, [this](bool on) {
        if (!IsCalibrating())
            EnableRedoButton(on);
    });
}

CEdOffsetWnd::~CEdOffsetWnd()
{
    // The frame ends the mode before it closes; a window going on its own still gives back.
    m_calibration.Cancel();
}

// ---- Drawing -------------------------------------------------------------------------------

CEdOffsetPlotGeometry CEdOffsetWnd::GetPlotGeometry() const
{
    const QWidget* plot = m_graph->PlotArea();
    // The plot area child only marks the plot, so its rectangle is mapped into this window's
    // coordinates, where the painting happens.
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
    // While calibrating, the read-out shows the last key played and its ghost value. Otherwise
    // only a single selected key fills it, and several or none leave the two dashes.
    if (IsCalibrating()) {
        // The key played last and what the calibration proposes for it.
        if (const int key = m_calibration.GetLastKey(); key >= 0) {
            keyText = GetKeyName(key);
            valueText = QString::number(GetCalibrationView().ghost[static_cast<std::size_t>(key)]);
        }
    } else if (const int key = m_state.GetSingleSelectedKey(); key >= 0) {
        keyText = GetKeyName(key);
        valueText = QString::number(m_state.GetWorkingValue(key));
    }
    CEdOffsetGraphPainter::DrawEditPositionValues(painter, GetEditPositionOrigin(), keyText, valueText);
}

void CEdOffsetWnd::DrawGraph(QPainter& painter)
{
    // The plot itself is part of the backdrop.
    const CEdOffsetPlotGeometry plot = GetPlotGeometry();
    // The order is the layering: held-key tints under the bars, calibration marks over them, then
    // the crosshair and tip on top.
    DrawHeldKeys(painter, plot);
    DrawBars(painter, plot);
    if (IsCalibrating())
        DrawCalibration(painter, plot);
    DrawCursor(painter, plot);
}

void CEdOffsetWnd::DrawCursor(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    QString tip;
    // Off the plot the hover key is -1, so the crosshair still draws but with no tip.
    if (m_state.GetHoverKey() != -1)
        tip = GetKeyName(m_state.GetHoverKey()) + QStringLiteral(", ") + QString::number(m_state.GetHoverValue());
    CEdOffsetGraphPainter::DrawCursor(painter, plot, m_mouse, tip);
}

void CEdOffsetWnd::DrawHeldKeys(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    CEdOffsetGraphPainter::DrawHeldKeys(painter, plot, m_state.Held());
}

void CEdOffsetWnd::DrawBars(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    // Nothing is selected for editing while calibrating: every bar is the memory's offset.
    static const EdKeyValues none{};
    // The working values still go through, but with nothing selected DrawBars never reads them.
    const bool calibrating = IsCalibrating();
    CEdOffsetGraphPainter::DrawBars(painter, plot, m_state.Display(), calibrating ? none : m_state.Selected(),
                                    m_state.WorkingValues(), calibrating ? none : m_state.Group());
}

void CEdOffsetWnd::EnsureBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    if (m_painter.HasBackdrop(size(), ratio))
        return;
    // The pixmap is sized in device pixels and marked with the ratio, so painting into it uses
    // logical coordinates.
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawBackground(painter);
    // The caption and labels are drawn into the backdrop here, which is why SetTexts drops it.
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
    // The source rectangle is scaled to device pixels: with ratio 2, an update area at (10, 10)
    // sized 100 by 50 copies (20, 20) sized 200 by 100.
    painter.drawPixmap(area, m_painter.Backdrop(),
                       QRectF(area.topLeft() * devicePixelRatioF(), area.size() * devicePixelRatioF()).toRect());
    DrawEditPosition(painter);
    DrawGraph(painter);
}

// ---- Layout -------------------------------------------------------------------------------

void CEdOffsetWnd::resizeEvent(QResizeEvent*)
{
    // Every button takes the reset button's frame size. The strip is laid out right to left from
    // the window's edge: strip end, a two-pixel separator, Reset, Redo, Undo, Calibrate, then
    // Apply.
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
    m_calibrateButton->setGeometry(m_undoButton->x() - w, 0, w, h);
    m_applyButton->setGeometry(m_calibrateButton->x() - w, 0, w, h);
    // The graph fills the width below kGraphTop and the panel sits against the right edge; the
    // backdrop drawn for the old size is dropped.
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
    for (int key = 0; key < CEdOffsetEditState::kKeyCount; ++key) {
        // Qt merges these update rectangles, so several flagged keys still cost a single paint.
        if (flags[static_cast<std::size_t>(key)])
            update(plot.ColumnUpdateRect(key));
    }
}

void CEdOffsetWnd::InvalidateEditPosition()
{
    // The graph's value text is refreshed with every read-out repaint.
    UpdateValueText();
    update(CEdOffsetGraphPainter::EditPositionUpdateRect(GetEditPositionOrigin()));
}

void CEdOffsetWnd::InvalidateGraph()
{
    update(GetPlotGeometry().Bounds());
}

void CEdOffsetWnd::EnableUndoButton(bool enable)
{
    // Only a real change touches the button, so repeated signals cause no repaint.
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

// ---- Data and texts ------------------------------------------------------------------------

bool CEdOffsetWnd::HitTest(int x, int y, int* key, int* value) const
{
    return GetPlotGeometry().HitTest(x, y, key, value);
}

std::optional<EdKeyHit> CEdOffsetWnd::HitAt(QPoint point) const
{
    EdKeyHit hit;
    // Off the plot gives nullopt, which the edit state takes as no hit.
    if (!HitTest(point.x(), point.y(), &hit.key, &hit.value))
        return std::nullopt;
    return hit;
}

QString CEdOffsetWnd::GetKeyName(int key) const
{
    return EdKeyName(key);
}

void CEdOffsetWnd::SetData(CEdOffsetData* offsetData)
{
    // Other data is another memory: what this one lent goes back first.
    if (offsetData != m_state.GetData())
        CancelCalibration();
    // Handing over the same data again keeps a running calibration.
    m_state.SetData(offsetData);
}

void CEdOffsetWnd::SetTexts(const QStringList& texts)
{
    // A null entry is one the text table has no line for: the default stays.
    for (int i = 0; i < TextCount && i < texts.size(); ++i) {
        // A null string keeps the default but an empty one replaces it; entries past TextCount are
        // ignored, and a shorter list leaves the rest as they were.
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
    m_calibrateButton->setToolTip(m_texts.value(TextCalibrate));
    m_applyButton->setToolTip(m_texts.value(TextApply));
    m_graph->setAccessibleName(EdSpokenText(EdSpoken::OffsetGraph));
    UpdateValueText();
}

QString CEdOffsetWnd::GetValueText() const
{
    if (IsCalibrating())
        return CalibrationValueText();
    // Keys are collected in ascending order, so first and last are the lowest and highest
    // selected.
    QList<int> keys;
    for (int key = 0; key < CEdOffsetEditState::kKeyCount; ++key) {
        if (m_state.IsSelected(key))
            keys << key;
    }
    if (keys.isEmpty())
        return {};
    const QString keyLabel = m_texts.value(TextKey);
    if (keys.size() > 1) {
        // Several keys read as the key label, the lowest and highest names and the count, such as
        // "Key <low>-<high> (3)"; the keys between need not all be selected.
        return QStringLiteral("%1 %2-%3 (%4)")
            .arg(keyLabel, GetKeyName(keys.first()), GetKeyName(keys.last()))
            .arg(keys.size());
    }
    // The key and the value the edit position panel shows, with its labels.
    const int value = m_state.GetWorkingValue(keys.first());
    // Positive values carry a plus: 5 reads "+5", 0 reads "0" and -3 reads "-3".
    const QString signedValue = value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    return QStringLiteral("%1 %2, %3 %4")
        .arg(keyLabel, GetKeyName(keys.first()), m_texts.value(TextOffset), signedValue);
}

std::optional<int> CEdOffsetWnd::GetGraphValue() const
{
    if (IsCalibrating())
        return std::nullopt;
    // The value stays empty when nothing is selected, so none and several both yield nullopt.
    std::optional<int> value;
    for (int key = 0; key < CEdOffsetEditState::kKeyCount; ++key) {
        if (!m_state.IsSelected(key))
            continue;
        // Several keys have no one number.
        if (value)
            return std::nullopt;
        value = m_state.GetWorkingValue(key);
    }
    return value;
}

void CEdOffsetWnd::UpdateValueText()
{
    // Does nothing while m_graph is null.
    if (m_graph)
        m_graph->SetValueText(GetValueText(), GetGraphValue());
}

// ---- Mouse ---------------------------------------------------------------------------------

void CEdOffsetWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While calibrating, every button goes to the calibration and no menu opens.
    if (IsCalibrating()) {
        CalibrationPress(event);
        return;
    }
    // Focus is taken only when the instrument accepted the edit; a refused press leaves focus
    // where it was.
    if (event->button() == Qt::LeftButton) {
        // Qt keeps sending the mouse to this window until the button goes up (the capture).
        if (m_state.Press(HitAt(point), event->modifiers()))
            setFocus(Qt::MouseFocusReason);
    } else if (event->button() == Qt::RightButton) {
        std::unique_ptr<QMenu> menu = CreateContextMenu();
        // exec blocks until the menu closes and gives null when it is dismissed; the chosen
        // action's data is the command number.
        if (QAction* chosen = menu->exec(event->globalPosition().toPoint()))
            OnCommand(chosen->data().toInt());
    }
}

void CEdOffsetWnd::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer is kept for the crosshair, and moves reach the edit state even while
    // calibrating.
    m_mouse = event->position().toPoint();
    m_state.Move(HitAt(m_mouse), event->modifiers());
}

void CEdOffsetWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases of other buttons are ignored, as their presses never reached the state.
    if (event->button() == Qt::LeftButton && !IsCalibrating())
        m_state.Release(HitAt(event->position().toPoint()), event->modifiers());
}

std::unique_ptr<QMenu> CEdOffsetWnd::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setWindowTitle(EdSpokenText(EdSpoken::ScreenOffset));
    // The text after the tab only shows in the menu's shortcut column; it binds no key here.
    QAction* undo = menu->addAction(m_texts.value(TextUndo) + QStringLiteral("\tCtrl+Z"));
    undo->setData(int(CmdUndo));
    // Undo and Redo follow the buttons' look, which stays off while calibrating; Reset and
    // Calibrate are always enabled.
    undo->setEnabled(m_undoButton->IsEnabledLook());
    QAction* redo = menu->addAction(m_texts.value(TextRedo) + QStringLiteral("\tCtrl+Y"));
    redo->setData(int(CmdRedo));
    redo->setEnabled(m_redoButton->IsEnabledLook());
    QAction* reset = menu->addAction(m_texts.value(TextReset) + QStringLiteral("\tF5"));
    reset->setData(int(CmdReset));
    menu->addSeparator();
    QAction* calibrate = menu->addAction(m_texts.value(TextCalibrate) + QStringLiteral("\tCtrl+E"));
    calibrate->setData(int(CmdCalibrate));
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
    case CmdCalibrate:
        OnCalibrate();
        break;
    // Any other number is ignored.
    default:
        break;
    }
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdOffsetWnd::KeyDown(QKeyEvent* event)
{
    // The calibration sees every key first; when it returns true, the edit state never sees the
    // key.
    if (!event || CalibrationKeyDown(event))
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_A:
        if (modifiers & Qt::ControlModifier)
            m_state.SelectAll();
        break;
    case Qt::Key_Left:
        // Each press, auto-repeats included, is one step, and the modifiers pass on so Ctrl can
        // widen it.
        m_state.StepArrow(CEdOffsetEditState::Arrow::Left, modifiers);
        break;
    case Qt::Key_Right:
        m_state.StepArrow(CEdOffsetEditState::Arrow::Right, modifiers);
        break;
    case Qt::Key_Up:
        m_state.StepArrow(CEdOffsetEditState::Arrow::Up, modifiers);
        break;
    case Qt::Key_Down:
        m_state.StepArrow(CEdOffsetEditState::Arrow::Down, modifiers);
        break;
    default:
        break;
    }
}

void CEdOffsetWnd::KeyUp(QKeyEvent* event)
{
    // The platform repeats a held key as press/release pairs; only the real release ends the step.
    if (!event || event->isAutoRepeat() || IsCalibrating())
        return;
    // Enter starts no step here, but its release still closes the arrow step.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_state.EndArrowStep();
        break;
    default:
        break;
    }
}

// ---- Commands and the instrument -----------------------------------------------------------

// While calibrating the offsets wait for Apply: no other edit reaches them.
void CEdOffsetWnd::OnUndo()
{
    if (!IsCalibrating())
        m_state.Undo();
}

void CEdOffsetWnd::OnRedo()
{
    if (!IsCalibrating())
        m_state.Redo();
}

void CEdOffsetWnd::OnReset()
{
    if (!IsCalibrating())
        m_state.Reset();
}

void CEdOffsetWnd::SendChangedKeys()
{
    m_state.SendChangedKeys();
}

void CEdOffsetWnd::OnDeviceNote(std::uint32_t packed)
{
    // The calibration hears each note before the edit state, and both get every note.
    m_calibration.OnDeviceNote(packed);
    m_state.OnDeviceNote(packed);
}

// ---- Shown and hidden ----------------------------------------------------------------------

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
