/*
 * Owns the main frame's six child widgets. Create makes them menu first, then footer, then the
 * four screen windows, and gives them names, texts and the current memory's data. Layout places
 * the menu at the left, the footer along the bottom, the editor over the whole area, and the other
 * three screens in what remains. Show uses the screen's row of kScreenTable to hide, show and
 * refill the children. HandMemory and the TakeReceived methods pass new data mostly to windows
 * already shown. KeyDown and KeyUp route keys by screen number. A static Factory lets tests supply
 * the four screen windows, while the menu and footer are always the real classes.
 */
#include "EdFrameWindows.h"

#include "EdAccessible.h"
#include "EdAccessibleTexts.h"
#include "EdFooterWnd.h"
#include "EdMenuWnd.h"
#include "EdMidiSettingWnd.h"
#include "EdOffsetWnd.h"
#include "EdTextTable.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "EdUserMemory.h"

#include <utility>

namespace {
// A function-local static exists before its first use and is shared by every CEdFrameWindows. It
// starts empty, which makes the real window classes.
CEdFrameWindows::Factory& CurrentFactory()
{
    static CEdFrameWindows::Factory factory;
    return factory;
}

// An empty factory member, or one that returns null, falls back to new Wnd(parent).
template <typename Wnd>
Wnd* Make(const std::function<Wnd*(QWidget*)>& make, QWidget* parent)
{
    Wnd* window = make ? make(parent) : nullptr;
    return window ? window : new Wnd(parent);
}

// Gives a child its names and id, then shows it (the children start visible, as created).
template <typename Wnd>
Wnd* Place(Wnd* window, const char* name, int id, EdSpoken spoken)
{
    window->setObjectName(QString::fromLatin1(name));
    // Before the name: naming it makes its accessible interface, which the property chooses.
    window->setProperty(kEdPanelProperty, true);
    window->setAccessibleName(EdSpokenText(spoken));
    window->setProperty("controlId", id);
    // The empty rectangle holds until Layout gives the real place. Showing here makes every child
    // visible even before Show picks a screen.
    window->setGeometry(QRect());
    window->show();
    return window;
}

// Which children each screen shows: footer, menu, selection, offset, MIDI setting, editor.
constexpr bool kScreenTable[4][6] = {
    {true, true, true, false, false, false},
    {true, true, false, true, false, false},
    {true, true, false, false, true, false},
    {false, false, false, false, false, true},
};

void ShowIf(QWidget* window, bool show)
{
    if (window)
        window->setVisible(show);
}

// isHidden is true only for a widget hidden itself, so a screen window counts as shown while the
// frame around it is still hidden.
bool IsShown(const QWidget* window)
{
    return window && !window->isHidden();
}
} // namespace

// Returns the previous factory so a test can put it back. Only windows made by later Create calls
// use the new one.
CEdFrameWindows::Factory CEdFrameWindows::SetFactory(Factory factory)
{
    return std::exchange(CurrentFactory(), std::move(factory));
}

// The footer is made before the selection window because the compareChanged connection below needs
// it. A null memory gives every screen null data. A null texts pointer leaves every window its own
// texts.
void CEdFrameWindows::Create(QWidget* frame, const CEdTextTable* texts, CEdUserMemory* memory)
{
    const Factory& factory = CurrentFactory();
    m_menu = Place(new CEdMenuWnd(frame), "MenuWnd", kMenuId, EdSpoken::MenuStrip);
    if (texts)
        m_menu->SetTexts(texts->Texts(EdTextBlock::kMenuWnd));
    m_footer = Place(new CEdFooterWnd(frame), "FooterWnd", kFooterId, EdSpoken::Footer);
    if (texts)
        m_footer->SetTexts(texts->Texts(EdTextBlock::kFooterWnd));

    m_touchCurveSelect = Place(Make(factory.touchCurveSelect, frame), "TouchCurveSelectWnd", kTouchCurveSelectId,
                               EdSpoken::ScreenCurveLibrary);
    if (texts) {
        m_touchCurveSelect->SetTexts(texts->Texts(EdTextBlock::kTouchCurveSelectWnd));
        m_touchCurveSelect->SetExchangeTexts(texts->Texts(EdTextBlock::kCurveExchange));
        m_touchCurveSelect->SetVelocityViewTexts(texts->Texts(EdTextBlock::kVelocityView));
        m_touchCurveSelect->Chooser().SetExchangeMessageTexts(texts->Texts(EdTextBlock::kCurveExchangeMessages));
    }
    m_touchCurveSelect->SetCurve(memory ? memory->GetTouchCurve() : nullptr, 0);
    // The footer says which curve sounds while the library is shown.
    QObject::connect(&m_touchCurveSelect->Chooser(), &CEdCurveChooser::compareChanged, m_footer, [this] {
        if (m_footer && m_touchCurveSelect)
            m_footer->SetSoundingText(IsShown(m_touchCurveSelect) ? m_touchCurveSelect->SoundingText() : QString());
    });

    m_offset = Place(Make(factory.offset, frame), "OffsetWnd", kOffsetId, EdSpoken::ScreenOffset);
    if (texts)
        m_offset->SetTexts(texts->Texts(EdTextBlock::kOffsetWnd));
    m_offset->SetData(memory ? memory->GetOffsetData() : nullptr);

    m_midiSetting =
        Place(Make(factory.midiSetting, frame), "MidiSettingWnd", kMidiSettingId, EdSpoken::ScreenMidiSetting);
    if (texts)
        m_midiSetting->SetTexts(texts->Texts(EdTextBlock::kMidiSettingWnd));
    m_midiSetting->SetData(memory ? memory->GetMidiSettingData() : nullptr);

    m_touchCurveEdit =
        Place(Make(factory.touchCurveEdit, frame), "TouchCurveEditWnd", kTouchCurveEditId, EdSpoken::ScreenCurveEditor);
    if (texts) {
        m_touchCurveEdit->SetTexts(texts->Texts(EdTextBlock::kTouchCurveEditWnd));
        m_touchCurveEdit->SetVelocityViewTexts(texts->Texts(EdTextBlock::kVelocityView));
    }
    m_touchCurveEdit->SetData(memory ? memory->GetTouchCurve() : nullptr);
}

// std::exchange nulls each pointer as it is deleted, so a second Destroy deletes nothing and the
// null checks elsewhere see the windows gone. The footer, and with it the compareChanged
// connection, goes before the selection window.
void CEdFrameWindows::Destroy()
{
    delete std::exchange(m_menu, nullptr);
    delete std::exchange(m_footer, nullptr);
    delete std::exchange(m_touchCurveSelect, nullptr);
    delete std::exchange(m_offset, nullptr);
    delete std::exchange(m_midiSetting, nullptr);
    delete std::exchange(m_touchCurveEdit, nullptr);
}

// Example: for client (0,0,800,600) the footer is at (0,570,800,30), the menu at (0,0,45,570), the
// editor at (0,0,800,600), and the three other screens at (45,0,755,570).
void CEdFrameWindows::Layout(const QRect& client)
{
    const int l = client.left(), t = client.top();
    const int r = client.left() + client.width(), b = client.top() + client.height();
    if (m_menu)
        m_menu->setGeometry(l, t, kMenuWidth - l, b - kFooterHeight - t);
    if (m_footer)
        m_footer->setGeometry(l, b - kFooterHeight, r - l, kFooterHeight);
    if (m_touchCurveEdit)
        m_touchCurveEdit->setGeometry(l, t, r - l, b - t);
    const QRect screen(l + kMenuWidth, t, r - (l + kMenuWidth), b - kFooterHeight - t);
    for (QWidget* window : {static_cast<QWidget*>(m_touchCurveSelect), static_cast<QWidget*>(m_offset),
                            static_cast<QWidget*>(m_midiSetting)}) {
        if (window)
            window->setGeometry(screen);
    }
}

// Screens outside 0 to 3 are ignored. Take screen 1, Offset: its row shows the footer, the menu
// and the offset window, and hides the selection, MIDI and editor windows. Each window shown is
// handed the memory's data again, so a change made while it was hidden appears.
void CEdFrameWindows::Show(int screen, CEdUserMemory* memory)
{
    if (screen < TouchCurveSelect || screen > TouchCurveEdit)
        return;
    const bool* shown = kScreenTable[screen];
    // The screens being left go first: a focus inside them goes back to the window before the
    // screen coming takes it.
    QWidget* const children[] = {m_footer, m_menu, m_touchCurveSelect, m_offset, m_midiSetting, m_touchCurveEdit};
    for (std::size_t i = 0; i < std::size(children); ++i) {
        if (!shown[i] && children[i])
            children[i]->hide();
    }
    ShowIf(m_menu, shown[1]);
    ShowIf(m_footer, shown[0]);
    if (m_touchCurveSelect) {
        m_touchCurveSelect->setVisible(shown[2]);
        if (shown[2]) {
            m_touchCurveSelect->SetCurve(memory ? memory->GetTouchCurve() : nullptr, 1);
            m_touchCurveSelect->update();
        }
        // Outside the library the footer names no sounding curve.
        if (m_footer)
            m_footer->SetSoundingText(shown[2] ? m_touchCurveSelect->SoundingText() : QString());
    }
    if (m_offset) {
        m_offset->setVisible(shown[3]);
        if (shown[3]) {
            m_offset->SetData(memory ? memory->GetOffsetData() : nullptr);
            m_offset->InvalidateEditArea();
        }
    }
    if (m_midiSetting) {
        m_midiSetting->setVisible(shown[4]);
        if (shown[4])
            m_midiSetting->SetData(memory ? memory->GetMidiSettingData() : nullptr);
        // A pedal number still being typed is kept, whichever screen comes.
        if (m_midiSetting->IsEditingPedal())
            m_midiSetting->ClosePedalEditor();
    }
    if (m_touchCurveEdit) {
        m_touchCurveEdit->setVisible(shown[5]);
        if (shown[5]) {
            m_touchCurveEdit->SetData(memory ? memory->GetTouchCurve() : nullptr);
            m_touchCurveEdit->update();
        }
    }
}

// Only shown windows take the new memory; hidden ones get it from the next Show. With sendPending,
// the selection and offset windows first send what they still hold of the old memory. The MIDI
// window has no such step here.
void CEdFrameWindows::HandMemory(CEdUserMemory* memory, bool sendPending)
{
    if (IsShown(m_touchCurveSelect)) {
        if (sendPending)
            m_touchCurveSelect->SendCurve();
        m_touchCurveSelect->SetCurve(memory ? memory->GetTouchCurve() : nullptr, 2);
        m_touchCurveSelect->update();
    }
    if (IsShown(m_offset)) {
        if (sendPending)
            m_offset->SendChangedKeys();
        m_offset->SetData(memory ? memory->GetOffsetData() : nullptr);
        m_offset->InvalidateEditArea();
    }
    if (IsShown(m_midiSetting)) {
        m_midiSetting->SetData(memory ? memory->GetMidiSettingData() : nullptr);
        m_midiSetting->InvalidateButtons();
    }
}

// The selection window takes the curve even while hidden, and is repainted only when shown.
void CEdFrameWindows::TakeReceivedCurve(CEdUserMemory* memory)
{
    if (!m_touchCurveSelect || !memory)
        return;
    m_touchCurveSelect->SetCurve(memory->GetTouchCurve(), CEdTouchCurveSelectWnd::kReceived);
    if (IsShown(m_touchCurveSelect))
        m_touchCurveSelect->update();
}

// Hidden windows pick the data up the next time Show makes them visible.
void CEdFrameWindows::TakeReceivedMemory(CEdUserMemory* memory)
{
    if (!memory)
        return;
    if (IsShown(m_offset)) {
        m_offset->SetData(memory->GetOffsetData());
        m_offset->InvalidateEditArea();
    }
    if (IsShown(m_midiSetting)) {
        m_midiSetting->SetData(memory->GetMidiSettingData());
        m_midiSetting->InvalidateButtons();
    }
}

// Only the four screen windows are returned. The menu and footer belong to no single screen.
QWidget* CEdFrameWindows::ScreenWindow(int screen) const
{
    switch (screen) {
    case TouchCurveSelect:
        return m_touchCurveSelect;
    case Offset:
        return m_offset;
    case MidiSetting:
        return m_midiSetting;
    case TouchCurveEdit:
        return m_touchCurveEdit;
    default:
        return nullptr;
    }
}

// Keys go by the screen number the frame passes, not by where the focus is.
void CEdFrameWindows::KeyDown(int screen, QKeyEvent* event)
{
    switch (screen) {
    case TouchCurveSelect:
        if (m_touchCurveSelect)
            m_touchCurveSelect->KeyDown(event);
        break;
    case Offset:
        if (m_offset)
            m_offset->KeyDown(event);
        break;
    case MidiSetting:
        if (m_midiSetting)
            m_midiSetting->KeyDown(event);
        break;
    case TouchCurveEdit:
        if (m_touchCurveEdit)
            m_touchCurveEdit->KeyDown(event);
        break;
    default:
        break;
    }
}

void CEdFrameWindows::KeyUp(int screen, QKeyEvent* event)
{
    switch (screen) {
    case TouchCurveSelect:
        if (m_touchCurveSelect)
            m_touchCurveSelect->KeyUp(event);
        break;
    case Offset:
        if (m_offset)
            m_offset->KeyUp(event);
        break;
    case MidiSetting:
        if (m_midiSetting)
            m_midiSetting->KeyUp(event);
        break;
    case TouchCurveEdit:
        if (m_touchCurveEdit)
            m_touchCurveEdit->KeyUp(event);
        break;
    default:
        break;
    }
}
