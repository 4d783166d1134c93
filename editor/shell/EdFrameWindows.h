#pragma once

#include "EdFooterWnd.h"
#include "EdMenuWnd.h"
#include "EdMidiSettingWnd.h"
#include "EdOffsetWnd.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"

#include <QRect>

#include <functional>

class CEdTextTable;
class CEdUserMemory;
class QKeyEvent;
class QWidget;

// The main frame's six child windows: created in their order, placed, shown by screen and
// handed the current user memory's data. The frame keeps the screen and memory numbers.
class CEdFrameWindows
{
public:
    // Screen numbers.
    enum { TouchCurveSelect = 0, Offset = 1, MidiSetting = 2, TouchCurveEdit = 3 };
    // Control ids of the children.
    enum {
        kFooterId = 1000,
        kMenuId = 1001,
        kTouchCurveSelectId = 1002,
        kOffsetId = 1003,
        kMidiSettingId = 1004,
        kTouchCurveEditId = 1005
    };
    static constexpr int kMenuWidth = 45;
    static constexpr int kFooterHeight = 30;

    // Test seam: how the four screen windows are made (a test may make derived ones that
    // watch the frame's calls). Empty members make the window classes themselves.
    struct Factory
    {
        std::function<CEdTouchCurveSelectWnd*(QWidget* parent)> touchCurveSelect;
        std::function<CEdOffsetWnd*(QWidget* parent)> offset;
        std::function<CEdMidiSettingWnd*(QWidget* parent)> midiSetting;
        std::function<CEdTouchCurveEditWnd*(QWidget* parent)> touchCurveEdit;
    };
    static Factory SetFactory(Factory factory);

    CEdFrameWindows() = default;
    CEdFrameWindows(const CEdFrameWindows&) = delete;
    CEdFrameWindows& operator=(const CEdFrameWindows&) = delete;

    // texts is null when the text table was not loaded: every window keeps its own texts.
    void Create(QWidget* frame, const CEdTextTable* texts, CEdUserMemory* memory);
    // Menu, footer, selection, offset, MIDI setting, editor.
    void Destroy();
    void Layout(const QRect& client);
    // Shows the children of a screen and hands the shown ones their data.
    void Show(int screen, CEdUserMemory* memory);
    // Hands a new user memory's data to the shown screen window; sendPending first sends what
    // the shown window still has to send of the old one.
    void HandMemory(CEdUserMemory* memory, bool sendPending);
    // A dump brought this memory's curve: the selection window takes it, shown or not.
    void TakeReceivedCurve(CEdUserMemory* memory);
    // A dump brought the rest of this memory: a shown offset or MIDI setting window shows it.
    void TakeReceivedMemory(CEdUserMemory* memory);

    // The window of a screen, null when there is none.
    QWidget* ScreenWindow(int screen) const;
    void KeyDown(int screen, QKeyEvent* event);
    void KeyUp(int screen, QKeyEvent* event);

    CEdMenuWnd* GetMenuWnd() const { return m_menu; }
    CEdFooterWnd* GetFooterWnd() const { return m_footer; }
    CEdTouchCurveSelectWnd* GetTouchCurveSelectWnd() const { return m_touchCurveSelect; }
    CEdOffsetWnd* GetOffsetWnd() const { return m_offset; }
    CEdMidiSettingWnd* GetMidiSettingWnd() const { return m_midiSetting; }
    CEdTouchCurveEditWnd* GetTouchCurveEditWnd() const { return m_touchCurveEdit; }

private:
    CEdMenuWnd* m_menu = nullptr;
    CEdFooterWnd* m_footer = nullptr;
    CEdTouchCurveSelectWnd* m_touchCurveSelect = nullptr;
    CEdOffsetWnd* m_offset = nullptr;
    CEdMidiSettingWnd* m_midiSetting = nullptr;
    CEdTouchCurveEditWnd* m_touchCurveEdit = nullptr;
};
