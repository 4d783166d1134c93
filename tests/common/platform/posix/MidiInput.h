#pragma once

#include <QCoreApplication>
#include <QObject>

// Hands `receiver` the MIDI input the library has posted so far, and nothing else the event loop
// holds: here the library's posts are Qt events.
inline void DeliverMidiInput(QObject* receiver)
{
    QCoreApplication::sendPostedEvents(receiver);
}
