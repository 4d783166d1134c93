/*
 * Screen that edits one touch curve. It builds the image buttons, the separators, the graph and
 * the position panel, and lays them out from the right edge. It passes mouse, key, menu and button
 * input to the point editor m_points and listens to that editor's signals to redraw and to update
 * the buttons. Every command first goes through BeginCommand, which sends any held key edit,
 * closes the rename field and usually stops learning. The rename field exists only between
 * BeginRename and EndRename or SetData. Everything is sent through the hosting frame's device, or
 * through a sender that drops it.
 */
#include "EdTouchCurveEditWnd.h"

#include "EdAccessibleTexts.h"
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

#include <algorithm>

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

// Where the window sends when no frame hosts it, or when a change must not reach the instrument.
class CEdDiscardingSender : public IEdSysExSender
{
public:
    // Drops the bytes and reports success, so callers go on as if the message had been sent.
    bool SendSysEx(const std::uint8_t*, int, bool) override { return true; }
};

CEdDiscardingSender& DiscardingSender()
{
    // One shared instance, created on first use.
    static CEdDiscardingSender sender;
    return sender;
}

} // namespace

const QStringList& CEdTouchCurveEditWnd::DefaultTexts()
{
    // The order is the order of the Text indices used with m_texts.value(). SetTexts replaces
    // entries by the same index.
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
    : QWidget(parent), m_points([this] { return Device(); }), m_texts(DefaultTexts())
{
    setObjectName(QStringLiteral("TouchCurveEditWnd"));
    // The crosshair and the hovered point follow the pointer without a button held.
    setMouseTracking(true);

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
    // Two groups of three pictures, groove-fill-groove. LayoutControls places them on either side
    // of the undo-to-reset buttons.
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

    // The buttons look disabled until the editor's historyChanged reports something to undo or
    // redo.
    EnableUndoButton(false);
    EnableRedoButton(false);
    ApplyTexts();
    // Tab walks the points while the graph has the focus; past the last one it moves on.
    m_graph->SetTabKeeper([this](bool) { return m_points.TakeTabStep(); });
    ConnectPointEditor();

    // Clicking the name and pressing the rename button both open the rename field.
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

void CEdTouchCurveEditWnd::ConnectPointEditor()
{
    // A key acts only when nothing else is going on: the name field closes, learning stops.
    connect(&m_points, &CEdCurvePointEditor::keyEditStarting, this, [this] {
        EndRename();
        StopLearning();
    });
    connect(&m_points, &CEdCurvePointEditor::stateChanged, this,
            [this](EdPointEditState state) { SetDeleteButton(state.tool == EdPointTool::Delete); });
    // Selection and curve changes redraw the whole window, while display changes only repaint the
    // graph.
    connect(&m_points, &CEdCurvePointEditor::selectionChanged, this, &CEdTouchCurveEditWnd::RedrawAll);
    connect(&m_points, &CEdCurvePointEditor::curveChanged, this, &CEdTouchCurveEditWnd::RedrawAll);
    connect(&m_points, &CEdCurvePointEditor::displayChanged, this, &CEdTouchCurveEditWnd::InvalidateGraph);
    connect(&m_points, &CEdCurvePointEditor::historyChanged, this, [this](bool canUndo, bool canRedo) {
        EnableUndoButton(canUndo);
        EnableRedoButton(canRedo);
    });
}

// ---- Frame, curve, clock -------------------------------------------------------------------

IEdDeviceAccess* CEdTouchCurveEditWnd::Device() const
{
    return EdGetFrameDevice(this);
}

bool CEdTouchCurveEditWnd::EnsureDeviceReady()
{
    // Without a curve or a frame to send through there is nothing an edit could change.
    IEdDeviceAccess* device = Device();
    // Short-circuiting means the device is asked to get ready only when there is both a curve and
    // a frame.
    return GetData() && device && device->EnsureDeviceReady();
}

IEdSysExSender& CEdTouchCurveEditWnd::Sender()
{
    // The device itself serves as the sender.
    if (IEdDeviceAccess* device = Device())
        return *device;
    return DiscardingSender();
}

void CEdTouchCurveEditWnd::SetData(CEdTouchCurveData* curve)
{
    CEdTouchCurveData* shown = GetData();
    // Giving the same curve again skips this teardown, but SetCurve still resets the selection and
    // the mode.
    if (curve != shown) {
        // Another memory's curve: what was going on belongs to the old one, and the instrument
        // now shows the new one, so nothing of it is sent.
        if (IsLearning() && shown)
            ApplyLearnActions(m_learn.Abort(*shown, DiscardingSender()));
        StopVelocityHighlight();
        // Unlike EndRename, this drops the field without saving its text, since the name belonged
        // to the old curve. The focus moves to the graph before the field hides, so it is not left
        // nowhere.
        if (m_nameEdit) {
            CEdNameEdit* edit = std::exchange(m_nameEdit, nullptr);
            if (edit->hasFocus())
                m_graph->setFocus(Qt::OtherFocusReason);
            edit->hide();
            edit->deleteLater();
        }
    }
    m_points.SetCurve(curve);
    m_nameText->setText(curve ? curve->GetName() : QString());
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
    // The painter's cached backdrop is dropped as well, before the whole window repaints.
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
    m_graph->setAccessibleName(EdSpokenText(EdSpoken::CurveGraph));
    UpdateValueText();
}

QString CEdTouchCurveEditWnd::GetValueText() const
{
    const EdGridPoint selected = m_points.Selected();
    // A negative IN means nothing is selected, so the text is empty.
    if (selected.in < 0)
        return {};
    // Which point of how many, then the numbers the position panel shows under its labels.
    const auto [number, count] = m_points.SelectedNumber();
    // Point 2 of 4 at IN 64 and OUT 80 reads "2/4: IN Velocity 64, OUT Velocity 80" with the
    // default texts.
    return QStringLiteral("%1/%2: %3 %4, %5 %6")
        .arg(number)
        .arg(count)
        .arg(m_texts.value(TextInVelocity))
        .arg(selected.in)
        .arg(m_texts.value(TextOutVelocity))
        .arg(selected.out);
}

void CEdTouchCurveEditWnd::UpdateValueText()
{
    const EdGridPoint selected = m_points.Selected();
    // The graph gets no OUT value when nothing is selected.
    m_graph->SetValueText(GetValueText(), selected.in < 0 ? std::nullopt : std::optional<int>(selected.out));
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
    // The plot's edges are given in this window's coordinates, with right and bottom as left +
    // width and top + height.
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

std::optional<EdGridPoint> CEdTouchCurveEditWnd::GridAt(QPoint pixel) const
{
    // Returns nullopt when the pixel is off the plot's bands, which the editor treats as nothing
    // hit.
    return EdPixelToGrid(GetPlotRect(), pixel.x(), pixel.y());
}

void CEdTouchCurveEditWnd::resizeEvent(QResizeEvent*)
{
    // The rename field and learning end before the controls move.
    EndRename();
    StopLearning();
    LayoutControls();
    m_painter.InvalidateBackdrop();
}

void CEdTouchCurveEditWnd::LayoutControls()
{
    // Every button takes the back button's frame size.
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
    // The graph fills everything below y 48; a window shorter than that gives it a height of 0
    // rather than a negative one.
    m_graph->setGeometry(0, kGraphTop, width(), std::max(0, height() - kGraphTop));
    // The panel is flush with the right edge at y 54, on top of the graph's area.
    m_panel->setGeometry(width() - kPanelWidth, kPanelTop, kPanelWidth, m_panel->GetImageRect().height());
}

// ---- Buttons -------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::EnableUndoButton(bool enable)
{
    // The button repaints only when its look actually changes.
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

// ---- Mouse ---------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A press counts as a command: a held key edit is sent, the rename field closes and
        // learning stops before the editor sees the press.
        BeginCommand(true);
        // Qt keeps sending the mouse to this window until the button goes up (the capture).
        if (m_points.Press(GridAt(point)))
            m_mousePixel = point;
    } else if (event->button() == Qt::RightButton) {
        // The unique_ptr deletes the menu once exec returns. The chosen action's data holds its
        // Command value.
        std::unique_ptr<QMenu> menu = CreateContextMenu();
        if (QAction* chosen = menu->exec(event->globalPosition().toPoint()))
            OnCommand(chosen->data().toInt());
    }
}

void CEdTouchCurveEditWnd::mouseMoveEvent(QMouseEvent* event)
{
    // The pixel is stored on every move, even off the plot, for the crosshair.
    m_mousePixel = event->position().toPoint();
    m_points.Move(GridAt(m_mousePixel));
    // The crosshair follows the pixel, on the grid or not.
    InvalidateGraph();
}

void CEdTouchCurveEditWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_points.Release(GridAt(event->position().toPoint()));
}

void CEdTouchCurveEditWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press and release before it have acted as a click; this only deletes.
    if (event->button() != Qt::LeftButton)
        return;
    BeginCommand(true);
    m_points.DoubleClick(GridAt(event->position().toPoint()));
}

void CEdTouchCurveEditWnd::leaveEvent(QEvent* event)
{
    // During a drag the pointer state is kept, so the release still puts the point where it was
    // last shown.
    if (!m_points.IsDragging()) {
        m_mousePixel = {-1, -1};
        m_points.Leave();
        InvalidateGraph();
    }
    QWidget::leaveEvent(event);
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::KeyDown(QKeyEvent* event)
{
    // Escape with no modifier other than keypad only clears the velocity view. Escape with Shift
    // or Ctrl reaches the editor, which reads it as another key.
    if (event && event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        ClearVelocityView();
        return;
    }
    if (event)
        m_points.KeyDown(EdPointKeyOf(event->key(), event->modifiers()), event->modifiers() & Qt::ControlModifier);
}

void CEdTouchCurveEditWnd::KeyUp(QKeyEvent* event)
{
    // The platform repeats a held key as release/press pairs; only the real release ends it.
    if (event && !event->isAutoRepeat())
        m_points.KeyUp(EdPointKeyOf(event->key(), event->modifiers()));
}

// ---- Context menu and commands -------------------------------------------------------------

std::unique_ptr<QMenu> CEdTouchCurveEditWnd::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setWindowTitle(EdSpokenText(EdSpoken::CurveMenu));
    auto add = [&menu](const QString& text, const char* shortcut, Command command) {
        // The text after the tab is shown in the menu's shortcut column only.
        QAction* action = menu->addAction(text + QLatin1Char('\t') + QString::fromLatin1(shortcut));
        action->setData(int(command));
        return action;
    };
    QAction* learn = add(m_texts.value(TextLearn), "Space", CmdLearn);
    learn->setCheckable(true);
    learn->setChecked(IsLearning());
    menu->addSeparator();
    // Undo and Redo are enabled exactly when their buttons look enabled.
    add(m_texts.value(TextUndo), "Ctrl+Z", CmdUndo)->setEnabled(m_undoButton->IsEnabledLook());
    add(m_texts.value(TextRedo), "Ctrl+Y", CmdRedo)->setEnabled(m_redoButton->IsEnabledLook());
    QAction* deletePoint = add(m_texts.value(TextDeletePoint), "Delete", CmdDeletePoint);
    deletePoint->setCheckable(true);
    deletePoint->setChecked(m_points.IsDeleteMode());
    add(m_texts.value(TextReset), "F5", CmdReset);
    menu->addSeparator();
    add(m_texts.value(TextBack), "Back", CmdBack);
    return menu;
}

void CEdTouchCurveEditWnd::OnCommand(int command)
{
    // Values that match no command are ignored.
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
    m_points.FinishKeyEdit();
    EndRename();
    if (stopsLearning)
        StopLearning();
}

void CEdTouchCurveEditWnd::OnDeletePoint()
{
    BeginCommand(true);
    m_points.ToggleDeleteMode();
}

void CEdTouchCurveEditWnd::OnUndo()
{
    BeginCommand(true);
    m_points.Undo();
}

void CEdTouchCurveEditWnd::OnRedo()
{
    BeginCommand(true);
    m_points.Redo();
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
    m_points.Reset();
}

void CEdTouchCurveEditWnd::OnLearn()
{
    // Learning is not stopped first here: otherwise IsLearning would always be false below, and
    // the button could never switch learning off.
    BeginCommand(false);
    if (IsLearning())
        StopLearning();
    else
        StartLearning();
}

// ---- Rename --------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::BeginRename()
{
    // Only one field at a time. A ready device also means there is a curve, so GetData() below is
    // not null.
    if (m_nameEdit || !EnsureDeviceReady())
        return;
    m_nameEdit = new CEdNameEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // The field sits just inside the name text.
    m_nameEdit->setGeometry(m_nameText->geometry().adjusted(1, 1, -2, -2));
    m_nameEdit->setFont(EdUiFontPixels(12));
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_nameEdit->setAccessibleName(m_texts.value(TextRename));
    m_nameEdit->setText(GetData()->GetName());
    // Everything is selected, so the first key typed replaces the whole name.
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
    CEdTouchCurveData* curve = GetData();
    // A name longer than the field takes (from a foreign file) is kept unless the user typed.
    if (EnsureDeviceReady() && edit->isModified() && edit->text() != curve->GetName()) {
        curve->SetName(edit->text());
        SendName();
    }
    // The label is reset from the curve whether or not the name changed, so a cancelled or refused
    // edit shows the stored name.
    m_nameText->setText(curve ? curve->GetName() : QString());
    if (edit->hasFocus())
        m_graph->setFocus(Qt::OtherFocusReason);
    edit->hide();
    edit->deleteLater();
}

void CEdTouchCurveEditWnd::SendName()
{
    if (CEdTouchCurveData* curve = GetData())
        Sender().Send(EdMakeCurveNameMessage(curve->GetName()));
}

bool CEdTouchCurveEditWnd::event(QEvent* event)
{
    // The field's close message ends the rename and is consumed here.
    if (CEdWindowMessage::MessageOf(event) == WM_NAMEEDIT_CLOSE) {
        EndRename();
        return true;
    }
    if (event->type() == QEvent::Show) {
        // The graph is what the screen's keys edit; no button holds on to Space or Return.
        m_graph->setFocus(Qt::OtherFocusReason);
    } else if (event->type() == QEvent::Hide) {
        // A hidden screen keeps no focus on any of its children.
        EdReleaseFocusWithin(this);
    }
    return QWidget::event(event);
}
