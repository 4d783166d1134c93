/*
 * Stores the song as per-track lists of event pointers and hands events out in time order to the
 * player. Events built here live in an arena and are freed in bulk; events handed in from outside
 * live on the heap and are counted in m_heapEvents, so clearing walks the lists only when some
 * exist. Each track publishes its event count with release order and keeps a play position. Tempo
 * and time base give m_deltaTick, the ticks per millisecond that CalcBeatEventPlayTime steps
 * through the conductor track.
 */
#include "CTessarineEventManager.h"

#include "CTessarineMidiEvent.h"
#include "CTessarineSysExEvent.h"
#include "CTessarineTempoEvent.h"
#include "TessarineEventArena.h"
#include "TessarineEventList.h"
#include "TessarineTick.h"
#include "sequencer/CTessarineSequencer.h"

#include <algorithm>
#include <cstring>

// Shared by every manager; they hold the address of a pointer, so each lookup sees whatever device
// or sequencer that pointer currently holds.
std::atomic<CTessarineOutputDeviceMgr**> CTessarineEventManager::m_ppMidiDev{nullptr};
std::atomic<CTessarineSequencer**> CTessarineEventManager::m_ppSeq{nullptr};

// The class's constants defined here as well, so that the library holds (and a DLL exports)
// them: a program that binds one to a reference links to the library's.
constexpr std::int32_t CTessarineEventManager::DEF_TEMPO;
// Out-of-class definitions give each constant one address in the library, which a reference
// binding needs.
constexpr std::int32_t CTessarineEventManager::DEF_TIME_BASE;
constexpr std::int32_t CTessarineEventManager::DELTA_TIME_FOR_BEAT_TIME;
constexpr std::int32_t CTessarineEventManager::TRACK_NUM;
constexpr std::int32_t CTessarineEventManager::CONDUCTOR_TRACK;

namespace {

std::size_t ix(std::int32_t track)
{
    return static_cast<std::size_t>(track);
}

// Three quarters of at least 8, rounded to the nearest (MulDiv's rounding).
std::uint32_t storedTempo(std::uint32_t tempo)
{
    // Example: 120 gives (360 + 2) / 4 = 90; anything under 8, 0 included, is raised to 8 and
    // gives 6.
    const std::uint64_t raised = std::max<std::uint32_t>(tempo, 8);
    return static_cast<std::uint32_t>((raised * 3 + 2) / 4);
}

void raise(std::atomic<std::uint32_t>& value, std::uint32_t to)
{
    // Keeps the larger of the old and new value; the load and store are separate, so it assumes
    // one writer at a time.
    if (value.load(std::memory_order_relaxed) < to)
        value.store(to, std::memory_order_relaxed);
}

} // namespace

CTessarineEventManager::CTessarineEventManager() : m_arena(std::make_unique<tessarine::EventArena>())
{
    // Tracks come first; CalcDeltaTick then sets the delta tick from the current tempo and time
    // base.
    CreateTracks();
    CalcDeltaTick();
}

CTessarineEventManager::~CTessarineEventManager()
{
    DestroyTracks();
}

void CTessarineEventManager::CreateTracks()
{
    // Each per-track array has TRACK_NUM entries indexed by ix, so callers check IsTrack before
    // indexing.
    m_tracks = std::make_unique<tessarine::EventList[]>(ix(TRACK_NUM));
    m_playPositions = std::make_unique<std::atomic<std::uint32_t>[]>(ix(TRACK_NUM));
    m_eventCounts = std::make_unique<std::atomic<std::uint32_t>[]>(ix(TRACK_NUM));
    m_lastEventTimes = std::make_unique<std::atomic<std::uint32_t>[]>(ix(TRACK_NUM));
    for (std::int32_t t = 0; t < TRACK_NUM; ++t) {
        m_playPositions[ix(t)] = 0;
        m_eventCounts[ix(t)] = 0;
        m_lastEventTimes[ix(t)] = 0;
    }
    m_songEnd = 0;
}

void CTessarineEventManager::DestroyTracks()
{
    // Only heap events need a look at each event; the storage goes in one release.
    if (m_tracks && m_heapEvents > 0)
        for (std::int32_t t = 0; t < TRACK_NUM; ++t)
            for (CTessarineEvent* event : m_tracks[ix(t)])
                if (!m_arena->Owns(event))
                    delete event;
    m_heapEvents = 0;
    // Arena events and arena-held list arrays are freed here in one release, never one by one.
    m_arena->Release();
    m_tracks.reset();
    m_playPositions.reset();
    m_eventCounts.reset();
    m_lastEventTimes.reset();
}

void CTessarineEventManager::ResetPlayParams() {}

std::int32_t CTessarineEventManager::GetTrackNum() const
{
    return TRACK_NUM;
}

std::int32_t CTessarineEventManager::GetEventNum(std::int32_t track) const
{
    // The published count, so a reader sees only appends that have finished.
    return IsTrack(track) ? static_cast<std::int32_t>(m_eventCounts[ix(track)].load(std::memory_order_relaxed)) : 0;
}

template <class Make>
void CTessarineEventManager::Append(std::int32_t track, std::uint32_t time, Make&& make)
{
    if (!IsTrack(track))
        return;
    auto& events = m_tracks[ix(track)];
    // The place first: an event is made only once the track can take it.
    events.push_back(nullptr, *m_arena);
    // If building the event throws, the empty slot is popped, so a list never keeps a null entry.
    try {
        events.back() = make();
    } catch (...) {
        events.pop_back();
        throw;
    }
    // Time and last-event time are set before the count is stored with release order, so a reader
    // that acquires the new count also sees the finished event.
    events.back()->SetTime(time);
    SetLastEventTime(track, time);
    m_eventCounts[ix(track)].store(static_cast<std::uint32_t>(events.size()), std::memory_order_release);
}

void CTessarineEventManager::SetMidiEvent(std::int32_t track, std::uint32_t time, std::uint32_t message, std::int32_t)
{
    Append(track, time, [&] { return m_arena->Make<CTessarineMidiEvent>(message); });
}

void CTessarineEventManager::SetTempoEvent(std::int32_t track, std::uint32_t time, std::uint32_t tempo, std::int32_t)
{
    // The delta tick is recomputed from the current m_tempo and m_timeBase; the event's own tempo
    // reaches the manager only when it plays.
    CalcDeltaTick();
    Append(track, time, [&] { return m_arena->Make<CTessarineTempoEvent>(storedTempo(tempo)); });
}

// Builds an arena event outside any track, for later batch insertion through AppendEvents; being
// arena-owned, Discard and DestroyTracks never delete it.
CTessarineEvent* CTessarineEventManager::MakeTempoEvent(std::uint32_t time, std::uint32_t tempo)
{
    CalcDeltaTick();
    CTessarineEvent* event = m_arena->Make<CTessarineTempoEvent>(storedTempo(tempo));
    event->CTessarineEvent::SetTime(time); // the class is known: no virtual call per event
    return event;
}

CTessarineEvent* CTessarineEventManager::MakeSysExEvent(std::uint32_t time, const std::uint8_t* data,
                                                        std::uint32_t length)
{
    CTessarineEvent* event = m_arena->Make<CTessarineSysExEvent>(data, length);
    event->CTessarineEvent::SetTime(time); // the class is known: no virtual call per event
    return event;
}

// The events keep their own times and must be in time order, since TakeNext stops at the first one
// later than the clock; latest is the caller's largest time in the batch.
void CTessarineEventManager::AppendEvents(std::int32_t track, const std::vector<CTessarineEvent*>& events,
                                          std::uint32_t latest)
{
    if (!IsTrack(track) || events.empty())
        return;
    auto& list = m_tracks[ix(track)];
    // An empty track gets exactly the room it needs, in the storage; a filled one grows as
    // vectors do.
    list.Append(events, *m_arena);
    SetLastEventTime(track, latest);
    m_eventCounts[ix(track)].store(static_cast<std::uint32_t>(list.size()), std::memory_order_release);
}

void CTessarineEventManager::SetSysExEvent(std::int32_t track, std::uint32_t time, const std::uint8_t* data,
                                           std::uint32_t length, std::int32_t)
{
    Append(track, time, [&] { return m_arena->Make<CTessarineSysExEvent>(data, length); });
}

void CTessarineEventManager::SetNewEvent(std::int32_t track, std::uint32_t time, CTessarineEvent* pEvent, std::int32_t)
{
    // Taking ownership first means an event refused for a null pointer or a bad track is deleted
    // here.
    std::unique_ptr<CTessarineEvent> event(pEvent);
    if (!event || !IsTrack(track))
        return;
    Append(track, time, [&] { return event.release(); });
    // Counted only after Append succeeds; if Append throws before the release, the unique_ptr
    // still frees the event.
    ++m_heapEvents;
}

void CTessarineEventManager::Discard(CTessarineEvent* event)
{
    // Arena events wait for the arena's bulk release; only heap events are deleted and uncounted.
    if (m_arena->Owns(event))
        return;
    delete event;
    --m_heapEvents;
}

void CTessarineEventManager::RemoveEvent(std::int32_t track, std::int32_t index)
{
    if (!IsTrack(track) || index < 0 || static_cast<std::size_t>(index) >= m_tracks[ix(track)].size())
        return;
    auto& events = m_tracks[ix(track)];
    Discard(events[static_cast<std::size_t>(index)]);
    // Later events move down one place; the play position is left as it is, so a removal before it
    // changes which event plays next.
    events.erase(static_cast<std::size_t>(index));
    m_eventCounts[ix(track)].store(static_cast<std::uint32_t>(events.size()), std::memory_order_release);
    // When the last event of the whole song goes, the arena memory is given back.
    if (events.empty())
        ReleaseStorageIfEmpty();
}

void CTessarineEventManager::ClearTrack(std::int32_t track)
{
    // With no heap events every event is arena-owned, so the walk is skipped.
    if (m_heapEvents > 0)
        for (CTessarineEvent* event : m_tracks[ix(track)])
            Discard(event);
    m_tracks[ix(track)].clear();
    m_playPositions[ix(track)] = 0;
    m_eventCounts[ix(track)] = 0;
    m_lastEventTimes[ix(track)] = 0;
    // m_songEnd is zeroed whatever the other tracks hold; it rises again only through
    // SetLastEventTime.
    m_songEnd = 0;
}

void CTessarineEventManager::ReleaseStorageIfEmpty()
{
    // An arena that holds nothing needs no release.
    if (m_arena->Empty())
        return;
    for (std::int32_t t = 0; t < TRACK_NUM; ++t)
        if (!m_tracks[ix(t)].empty())
            return;
    // Empty lists may still hold an array in the storage.
    for (std::int32_t t = 0; t < TRACK_NUM; ++t)
        m_tracks[ix(t)].clear();
    m_arena->Release();
}

void CTessarineEventManager::ClearEvents(std::int32_t track)
{
    if (!IsTrack(track))
        return;
    ClearTrack(track);
    ReleaseStorageIfEmpty();
}

void CTessarineEventManager::ClearAllTracks()
{
    if (!m_tracks)
        return;
    for (std::int32_t t = 0; t < TRACK_NUM; ++t)
        ClearTrack(t);
    ReleaseStorageIfEmpty();
}

void CTessarineEventManager::FitTracks()
{
    if (!m_tracks)
        return;
    for (std::int32_t t = 0; t < TRACK_NUM; ++t)
        if (m_tracks[ix(t)].capacity() > m_tracks[ix(t)].size())
            m_tracks[ix(t)].shrink_to_fit();
    m_arena->Trim();
}

CTessarineEvent* CTessarineEventManager::GetEventAt(std::int32_t track, std::uint32_t index) const
{
    if (!IsTrack(track) || index >= m_tracks[ix(track)].size())
        return nullptr;
    return m_tracks[ix(track)][index];
}

std::uint32_t CTessarineEventManager::GetPlayPosition(std::int32_t track) const
{
    return IsTrack(track) ? m_playPositions[ix(track)].load(std::memory_order_relaxed) : 0;
}

void CTessarineEventManager::SetPlayPosition(std::int32_t track, std::uint32_t position)
{
    if (IsTrack(track))
        m_playPositions[ix(track)].store(position, std::memory_order_relaxed);
}

// Hands out at most one event per call: the one at the play position, only once its time has come,
// then advances the position. Example: events at 0 and 480 with time 240 give the first event,
// then 0 until time reaches 480.
template <class Produce>
std::int32_t CTessarineEventManager::TakeNext(std::int32_t track, std::uint32_t time, Produce&& produce)
{
    if (!IsTrack(track))
        return 0;
    const std::uint32_t position = m_playPositions[ix(track)].load(std::memory_order_relaxed);
    // The acquire pairs with the release store of the count, so the event at this position is
    // fully built before it is read.
    if (position >= m_eventCounts[ix(track)].load(std::memory_order_acquire))
        return 0;
    CTessarineEvent* event = GetEventAt(track, position);
    if (!event || time < event->GetTime())
        return 0;
    produce(*event);
    m_playPositions[ix(track)].store(position + 1, std::memory_order_relaxed);
    return 1;
}

std::int32_t CTessarineEventManager::GetNextEvent(CTessarineEvent** ppEvent, std::int32_t track, std::uint32_t time)
{
    return TakeNext(track, time, [&](CTessarineEvent& event) {
        if (ppEvent)
            *ppEvent = &event;
    });
}

std::int32_t CTessarineEventManager::GetNextMidiEvent(std::uint32_t* pMessage, std::int32_t track, std::uint32_t time)
{
    return TakeNext(track, time, [&](CTessarineEvent& event) {
        if (pMessage)
            *pMessage = event.GetMidiMsg(track);
    });
}

std::int32_t CTessarineEventManager::GetNextSmfEvent(std::uint8_t** ppData, std::int32_t* pLength, std::int32_t track,
                                                     std::uint32_t time)
{
    // A derived GetSmfData allocates the bytes with new[] and passes ownership to the caller
    // through ppData.
    return TakeNext(track, time, [&](CTessarineEvent& event) { event.GetSmfData(this, track, ppData, pLength); });
}

void CTessarineEventManager::SetLastEventTime(std::int32_t track, std::uint32_t time)
{
    if (!IsTrack(track))
        return;
    raise(m_lastEventTimes[ix(track)], time);
    raise(m_songEnd, time);
}

std::uint32_t CTessarineEventManager::GetLastEventTime(std::int32_t track) const
{
    // -1 asks for the song end, the largest time added to any track since the last reset.
    if (track == -1)
        return m_songEnd.load(std::memory_order_relaxed);
    return IsTrack(track) ? m_lastEventTimes[ix(track)].load(std::memory_order_relaxed) : 0;
}

void CTessarineEventManager::ResetTheLastEventTime()
{
    m_songEnd = 0;
}

std::uint32_t CTessarineEventManager::GetTimeBase() const
{
    return m_timeBase.load();
}

void CTessarineEventManager::SetTimeBase(std::uint32_t timeBase)
{
    m_timeBase = timeBase;
    CalcDeltaTick();
}

std::uint32_t CTessarineEventManager::GetTempo() const
{
    return m_tempo.load();
}

void CTessarineEventManager::SetTempo(std::uint32_t tempo)
{
    m_tempo = tempo;
}

void CTessarineEventManager::CalcDeltaTick()
{
    // Ticks per millisecond: ticks per beat times beats per minute over 60000. Example: time base
    // 480 and tempo 120 give 0.96.
    m_deltaTick = static_cast<double>(m_timeBase.load()) / 60000.0 * static_cast<double>(m_tempo.load());
}

double CTessarineEventManager::GetCurrentTick() const
{
    return m_currentTick.load();
}

void CTessarineEventManager::SetCurrentTick(double tick)
{
    m_currentTick = tick;
}

void CTessarineEventManager::AddCurrentTick(double ticks)
{
    m_currentTick = m_currentTick.load() + ticks;
}

double CTessarineEventManager::GetDeltaTick() const
{
    return m_deltaTick.load();
}

void CTessarineEventManager::SetIsSMFOut(std::int32_t value)
{
    m_smfOut = value;
}

std::int32_t CTessarineEventManager::IsSMFOut() const
{
    return m_smfOut.load();
}

std::uint32_t CTessarineEventManager::GetSongLength()
{
    return CalcBeatEventPlayTime(1.0, DEF_TEMPO);
}

// Replays the conductor track from tick 0 in steps of DELTA_TIME_FOR_BEAT_TIME milliseconds until
// the clock passes the track's last event, playing each due event so tempo events act on the way,
// and returns the milliseconds counted. It moves the conductor track's play position and changes
// the current tick and tempo as it goes.
std::uint32_t CTessarineEventManager::CalcBeatEventPlayTime(double, std::int32_t tempo)
{
    m_currentTick = 0.0;
    SetTempo(static_cast<std::uint32_t>(tempo));
    const double step = GetDeltaTick() * DELTA_TIME_FOR_BEAT_TIME;
    // A clock that does not advance would never reach the end.
    if (!(step > 0.0))
        return 0;
    const std::uint32_t end = GetLastEventTime(CONDUCTOR_TRACK);
    std::uint32_t milliseconds = 0;
    std::uint32_t t = 0;
    // At least one step is taken, so an empty conductor track reports one step's milliseconds.
    do {
        AddCurrentTick(step);
        milliseconds += DELTA_TIME_FOR_BEAT_TIME;
        t = tessarine::truncateTick(GetCurrentTick());
        CTessarineEvent* event = nullptr;
        // Every event due by t plays before the next step.
        while (GetNextEvent(&event, CONDUCTOR_TRACK, t) != 0)
            event->Play(this, CONDUCTOR_TRACK);
    } while (end > t);
    return milliseconds;
}

void CTessarineEventManager::GetSongInfo(tagTESSARINESONGINFO* pInfo) const
{
    if (!pInfo)
        return;
    pInfo->dwConductorTrack = CONDUCTOR_TRACK;
    // Only the conductor track number is filled; the info block is zeroed.
    std::memset(pInfo->info, 0, sizeof pInfo->info);
}

CTessarineOutputDeviceMgr* CTessarineEventManager::GetMidiOutDev() const
{
    CTessarineOutputDeviceMgr** pp = m_ppMidiDev.load();
    return pp ? *pp : nullptr;
}

void CTessarineEventManager::SetMidiOutDev(CTessarineOutputDeviceMgr** ppMidiDev)
{
    m_ppMidiDev = ppMidiDev;
}

CTessarineSequencer* CTessarineEventManager::GetSequencer() const
{
    CTessarineSequencer** pp = m_ppSeq.load();
    return pp ? *pp : nullptr;
}

CTessarineSequencer* CTessarineEventManager::GetSeq() const
{
    return GetSequencer();
}

void CTessarineEventManager::SetSequener(CTessarineSequencer** ppSeq)
{
    m_ppSeq = ppSeq;
}

void CTessarineEventManager::SetSeq(CTessarineSequencer** ppSeq)
{
    SetSequener(ppSeq);
}

void CTessarineEventManager::SetControlTargetWindow(const tagTESSARINETARGET* pTarget)
{
    if (CTessarineSequencer* sequencer = GetSequencer())
        sequencer->Target().set(pTarget);
}

tagTESSARINETARGET CTessarineEventManager::GetSettingTargetWindow() const
{
    if (CTessarineSequencer* sequencer = GetSequencer())
        return sequencer->Target().get();
    return {};
}

std::int32_t CTessarineEventManager::PostMessageW(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    CTessarineSequencer* sequencer = GetSequencer();
    // 1 only when a sequencer exists and its target took the message.
    return sequencer && sequencer->Target().post(message, wParam, lParam) ? 1 : 0;
}

std::uint32_t CTessarineEventManager::MakeMidiCCMsg(std::int32_t channel, std::int32_t controller, std::int32_t value)
{
    // Packs a control change: status 0xB0 with the low four channel bits, the controller in byte
    // 1, the value clamped to 0..127 in byte 2, and channel bits 4..10 moved to bits 24..30.
    // Example: channel 2, controller 7 and value 200 give 0x007F07B2.
    const auto ch = static_cast<std::uint32_t>(channel);
    const auto clamped = static_cast<std::uint32_t>(std::clamp(value, 0, 127));
    return 0xB0u | (ch & 0x0F) | (static_cast<std::uint32_t>(controller) & 0x7F) << 8 | clamped << 16 |
           (ch & 0x7F0) << 20;
}
