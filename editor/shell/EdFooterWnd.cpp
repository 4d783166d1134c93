/*
 * A footer widget that builds an information button, five preset buttons and a power indicator in
 * its constructor, and lays them out around its horizontal centre on each resize. Clicks go
 * through the parent frame's services and the device interface found with EdGetParentFrame and
 * EdGetFrameDevice. Selecting a memory highlights it, moves focus, tells the frame and then sends
 * the device a message built from the frame's stored memory. The auto power-off menu runs frame
 * commands, and the preset buttons' context menu runs memory backup commands. Tooltip texts can be
 * replaced, and painting draws a background and an optional line of text through C3PMemDC.
 */
#include "EdFooterWnd.h"

#include "EdUiFont.h"

#include "3PMemDC.h"
#include "EdAccessible.h"
#include "EdAccessibleTexts.h"
#include "EdDeviceMessages.h"
#include "EdFrameCommands.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPower.h"
#include "EdMemoryBackupMenu.h"

#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {
// These indexes into m_texts follow the order of DefaultTexts, so the two must be kept in step.
enum Text { kMinutes, kLinkToInformation, kPresetButton, kAutoPowerOff };

CEdImgButton* MakeButton(QWidget* parent, int control, unsigned image)
{
    auto* button = new CEdImgButton(parent);
    // The control id, written as a decimal string, becomes the object name.
    button->setObjectName(QString::number(control));
    button->LoadImages(image, 3);
    button->resize(button->GetFrameRect().size());
    return button;
}
} // namespace

CEdFooterWnd::CEdFooterWnd(QWidget* parent)
    : QWidget(parent),
      m_information(MakeButton(this, kInformationButton, 1003)),
      m_indicator(new CEdImgPower(this)),
      m_texts(DefaultTexts())
{
    for (int i = 0; i < kPresetCount; ++i) {
        // Preset i uses image 1004 + i, so 1004 to 1008 for the five buttons. A click counts as a
        // user choice and goes through the device readiness check in SelectMemory.
        CEdImgButton* preset = MakeButton(this, kFirstPresetButton + i, 1004 + static_cast<unsigned>(i));
        m_presets[static_cast<std::size_t>(i)] = preset;
        preset->SetChoice(true); // one memory of five: a radio button to assistive technology
        connect(preset, &CEdImgButton::clicked, this, [this, i] { SelectMemory(i, false); });
        preset->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(preset, &QWidget::customContextMenuRequested, this,
                [this, i, preset](const QPoint& at) { ShowMemoryMenu(i, preset->mapToGlobal(at)); });
    }
    m_indicator->setObjectName(QString::number(kMemoryIndicator));
    m_indicator->LoadImage(1009);
    m_indicator->SetNotify(true);
    m_indicator->resize(m_indicator->GetFrameRect().size());
    // The position is the indicator's bottom left plus one pixel in footer coordinates, which
    // ShowAutoPowerOffMenu maps to global.
    connect(m_indicator, &CEdImgPower::clicked, this,
            [this] { ShowAutoPowerOffMenu(m_indicator->geometry().bottomLeft() + QPoint(0, 1)); });
    connect(m_information, &CEdImgButton::clicked, this, [this] {
        // The about dialog is opened by the callback given to the update check, not directly by
        // the click.
        if (IEdFrameServices* frame = EdGetParentFrame(this))
            frame->CheckForUpdates([frame] { frame->ShowAboutDialog(); });
    });
    ApplyTooltips();
}

QStringList CEdFooterWnd::DefaultTexts()
{
    return {QStringLiteral("minutes"), QStringLiteral("Link to information"), QStringLiteral("Preset button"),
            QStringLiteral("Auto power-off")};
}

CEdImgButton* CEdFooterWnd::PresetButton(int memory) const
{
    return memory >= 0 && memory < kPresetCount ? m_presets[static_cast<std::size_t>(memory)] : nullptr;
}

void CEdFooterWnd::SetTexts(const QStringList& texts)
{
    // Only the first m_texts.size() entries are read, and extra ones are ignored. A missing or
    // null entry falls back to its default, while an empty but non-null string is kept and gives
    // an empty tooltip.
    const QStringList defaults = DefaultTexts();
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        m_texts[i] = i < texts.size() && !texts[i].isNull() ? texts[i] : defaults[i];
    ApplyTooltips();
}

void CEdFooterWnd::ApplyTooltips()
{
    m_indicator->setToolTip(m_texts[kAutoPowerOff]);
    m_information->setToolTip(m_texts[kLinkToInformation]);
    for (int i = 0; i < kPresetCount; ++i)
        m_presets[static_cast<std::size_t>(i)]->setToolTip(m_texts[kPresetButton] + QStringLiteral(" %1").arg(i + 1));
}

void CEdFooterWnd::HighlightMemory(int memory)
{
    // Exactly one button is made active when memory is 0 to 4. Any other value clears them all.
    for (int i = 0; i < kPresetCount; ++i) {
        m_presets[static_cast<std::size_t>(i)]->SetActive(i == memory);
        m_presets[static_cast<std::size_t>(i)]->update();
    }
    m_indicator->SetFrame(memory);
    m_indicator->update();
}

void CEdFooterWnd::SelectMemory(int memory, bool fromDevice)
{
    IEdFrameServices* frame = EdGetParentFrame(this);
    // A choice reported by the instrument skips the readiness check. A user's choice is dropped
    // entirely if the device cannot be made ready.
    if (!frame || (!fromDevice && !frame->Device()->EnsureDeviceReady()))
        return;
    HighlightMemory(memory);
    // Keys 1-5 choose the memory wherever the focus is: the chosen button is where the user is.
    if (CEdImgButton* chosen = PresetButton(memory))
        EdFollowChange(chosen, {m_presets.begin(), m_presets.end()});
    // The frame must store the memory before SendMemorySelect, which reads it back from the frame
    // rather than from the argument.
    frame->SelectUserMemory(memory, fromDevice);
    SendMemorySelect();
}

void CEdFooterWnd::SendMemorySelect()
{
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        frame->Device()->Send(EdMakeUserMemorySelectMessage(frame->GetUserMemory()));
}

void CEdFooterWnd::SetAutoPowerOff(int index)
{
    IEdDeviceAccess* device = EdGetFrameDevice(this);
    if (!device || !device->EnsureDeviceReady())
        return;
    // The device stores the choice first, because SendAutoPowerOff sends the device's current
    // value, not the index.
    device->SetAutoPowerOff(index);
    SendAutoPowerOff();
}

void CEdFooterWnd::SendAutoPowerOff()
{
    if (IEdDeviceAccess* device = EdGetFrameDevice(this))
        device->Send(EdMakeAutoPowerOffMessage(device->GetAutoPowerOff()));
}

QMenu* CEdFooterWnd::MakeAutoPowerOffMenu(QWidget* owner) const
{
    const IEdDeviceAccess* device = EdGetFrameDevice(this);
    // Without a device, current is -1, so no item is checked.
    const int current = device ? device->GetAutoPowerOff() : -1;
    const QString title = m_texts[kAutoPowerOff];
    const QString minutes = m_texts[kMinutes];
    // Item i stands for command ID_AUTO_POWER_OFF_0 + i (Off, 30, 60, 120), so those command ids
    // must be consecutive.
    const QString items[kAutoPowerOffChoices] = {
        title + QStringLiteral(" : Off"), title + QStringLiteral(" : 30 ") + minutes,
        title + QStringLiteral(" : 60 ") + minutes, title + QStringLiteral(" : 120 ") + minutes};
    auto* menu = new QMenu(owner);
    menu->setWindowTitle(EdSpokenText(EdSpoken::AutoPowerOffMenu));
    for (int i = 0; i < kAutoPowerOffChoices; ++i) {
        QAction* action = menu->addAction(items[i]);
        action->setCheckable(true);
        action->setChecked(i == current);
        action->setData(ID_AUTO_POWER_OFF_0 + i);
        // The frame runs the command, as for any of its commands.
        connect(action, &QAction::triggered, owner, [owner, command = ID_AUTO_POWER_OFF_0 + i] {
            // The frame is looked up from owner when the item is triggered, and the connection
            // uses owner as its context.
            if (IEdFrameServices* services = EdGetParentFrame(owner))
                services->ExecuteCommand(command);
        });
    }
    return menu;
}

void CEdFooterWnd::ShowAutoPowerOffMenu(const QPoint& at)
{
    // The menu belongs to the top-level window and deletes itself when closed.
    QMenu* menu = MakeAutoPowerOffMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(mapToGlobal(at));
}

QRect CEdFooterWnd::AutoPowerOffArea() const
{
    // The rectangle starts one pixel past the last preset, which is where resizeEvent puts the
    // indicator. For example, with width 600 and buttons 40 wide, the presets sit at x 180 to 340,
    // and both the area and the indicator start at 380.
    const QRect last = m_presets.back()->geometry();
    return QRect(last.topRight() + QPoint(1, 0), last.size());
}

void CEdFooterWnd::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the footer itself: a press on the indicator also arrives here, as the
    // indicator passes it on, and the indicator opens the menu on its own click.
    const QRect area = AutoPowerOffArea();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && area.contains(at) && !childAt(at)) {
        ShowAutoPowerOffMenu(area.bottomLeft() + QPoint(0, 1));
        return;
    }
    QWidget::mousePressEvent(event);
}

void CEdFooterWnd::DrawBackground(QPainter& painter, const QRect& area)
{
    // The end point is bottom() + 1 because QRect::bottom is one less than top + height.
    QLinearGradient gradient(0, area.top(), 0, area.bottom() + 1);
    gradient.setColorAt(0, QColor(0xCD, 0xCD, 0xCD));
    gradient.setColorAt(1, QColor(0xCC, 0xCC, 0xCC));
    painter.fillRect(area, gradient);
}

void CEdFooterWnd::SetSoundingText(const QString& text)
{
    // An unchanged text does not trigger a repaint.
    if (text == m_sounding)
        return;
    m_sounding = text;
    update();
}

void CEdFooterWnd::DrawExtra(QPainter& painter)
{
    if (m_sounding.isEmpty())
        return;
    // Between the information button and the preset buttons.
    const int left = m_information->geometry().right() + 8;
    const int right = m_presets[0]->geometry().left() - 8;
    // When the buttons leave no room between them, nothing is drawn.
    if (right <= left)
        return;
    // Saving and restoring keeps this font and pen from carrying into later drawing on the same
    // painter.
    painter.save();
    painter.setFont(EdUiFontPixels(11));
    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QRect area(left, 0, right - left, height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_sounding);
    painter.restore();
}

void CEdFooterWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    // The background covers the whole client area, and the sounding text is drawn over it.
    DrawBackground(dc.Painter(), rect());
    DrawExtra(dc.Painter());
}

void CEdFooterWnd::resizeEvent(QResizeEvent*)
{
    const QRect client = rect();
    m_information->move(client.topLeft());
    // Presets go at c - 3w to c + w and the indicator at c + 2w. The six widgets span c - 3w to c
    // + 3w if the indicator is as wide as a preset.
    const int c = client.left() + client.width() / 2;
    const int w = m_presets[0]->width();
    for (int i = 0; i < kPresetCount; ++i)
        m_presets[static_cast<std::size_t>(i)]->move(c + (i - 3) * w, client.top());
    m_indicator->move(c + 2 * w, client.top());
    // The highlight is refreshed from the frame's stored memory each time the layout changes.
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        HighlightMemory(frame->GetUserMemory());
}

QMenu* CEdFooterWnd::CreateMemoryMenu(int memory)
{
    IEdFrameServices* frame = EdGetParentFrame(this);
    CEdMemoryBackupMenu* commands = frame ? frame->MemoryBackupMenu() : nullptr;
    // Without a frame or its backup commands there is no menu, and the caller gets null.
    if (!commands)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setWindowTitle(QStringLiteral("%1 %2").arg(EdSpokenText(EdSpoken::MemoryMenu)).arg(memory + 1));
    // The current memory is captured when the menu is built, and that value is what the commands
    // receive.
    const int current = frame->GetUserMemory();
    // After any of them the shown screen takes the memory's objects again.
    const auto refreshed = [this](std::function<void()> action) {
        return [this, action = std::move(action)] {
            action();
            if (IEdFrameServices* host = EdGetParentFrame(this))
                host->SelectUserMemory(host->GetUserMemory(), true);
        };
    };
    menu->addAction(QStringLiteral("Save memory %1...").arg(memory + 1), this,
                    [commands, memory] { commands->SaveMemory(memory); });
    menu->addAction(QStringLiteral("Load into memory %1...").arg(memory + 1), this,
                    refreshed([commands, memory, current] { commands->LoadIntoMemory(memory, current); }));
    QMenu* copy = menu->addMenu(QStringLiteral("Copy memory %1 to").arg(memory + 1));
    for (int to = 0; to < kPresetCount; ++to) {
        // The copy submenu leaves out the source memory, so it holds four entries.
        if (to != memory)
            copy->addAction(QStringLiteral("Memory %1").arg(to + 1), this,
                            refreshed([commands, memory, to, current] { commands->CopyMemory(memory, to, current); }));
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Back up all memories..."), this,
                    [commands, current] { commands->BackUpAll(current); });
    menu->addAction(QStringLiteral("Restore all memories..."), this,
                    refreshed([commands, current] { commands->RestoreAll(current); }));
    return menu;
}

void CEdFooterWnd::ShowMemoryMenu(int memory, const QPoint& at)
{
    if (QMenu* menu = CreateMemoryMenu(memory)) {
        // exec blocks until the menu closes, and the menu is then released with deleteLater.
        menu->exec(at);
        menu->deleteLater();
    }
}
