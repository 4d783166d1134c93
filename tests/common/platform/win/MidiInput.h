#pragma once

#include <Tessarine.h>

#include <QCoreApplication>
#include <QObject>

#include <windows.h>

// Hands `receiver` the MIDI input the library has posted so far, and nothing else the event loop
// holds: the library posts window messages to the link's window, whose procedure makes them Qt
// events for the link.
inline void DeliverMidiInput(QObject* receiver)
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, WM_MIDIIN_SHORT, WM_MIDIIN_SYSEX, PM_REMOVE))
        ::DispatchMessageW(&message);
    QCoreApplication::sendPostedEvents(receiver);
}
