/*
 * Drives the library's lifecycle of create, pre-initialise, initialise a target, finalise and
 * destroy against one virtual output and one virtual input, checking the context's pointers and
 * ids and each port's open counts after every step. The fixture records a target and builds both
 * ports for each test, and id 0 in each direction reaches them. Faults makes a port refuse to open
 * or fail to stop, which shows which side is opened first and that finalise frees everything
 * anyway. Later tests follow the alive check through unplugging and closing, and check port-layer
 * choice without the fixture.
 */
#include "TessarineTestSupport.h"
#include "TessarineVirtualPortFaults.h"

#include <initializer_list>
#include <memory>
#include <vector>

using Faults = CTessarineVirtualPortFaults;

namespace {

class TessarineLifecycle : public TessarineFixture
{
protected:
    // Recorded before the ports exist; every initialise in these tests is handed this same record.
    tagTESSARINETARGET m_record = m_target.Record();
    // Output id 0 opens this port, as the open counts below show; the input below is likewise
    // input id 0.
    CTessarineVirtualOutPort m_out{"QJX1 Out"};
    CTessarineVirtualInPort m_in{"QJX1 In"};
};

TEST_F(TessarineLifecycle, initialize_opens_both_ports_and_finalize_closes_them)
{
    tagTESSARINECONTEXT* context = tsrCreate();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->pOutputDeviceMgr, nullptr);
    EXPECT_EQ(context->inputDeviceId, -1);

    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    EXPECT_NE(context->pOutputDeviceMgr, nullptr);
    EXPECT_NE(context->pMidiIn, nullptr);
    EXPECT_EQ(context->inputDeviceId, 0);
    EXPECT_EQ(context->outputDeviceId, 0);
    // The output shows one open and the input shows as started, not merely opened.
    EXPECT_EQ(m_out.GetOpenCount(), 1);
    EXPECT_TRUE(m_in.IsStarted());

    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(context->pOutputDeviceMgr, nullptr);
    EXPECT_EQ(context->pMidiIn, nullptr);
    EXPECT_EQ(m_out.GetOpenCount(), 0);
    EXPECT_EQ(m_in.GetOpenCount(), 0);

    // Ready to start again.
    tsrPreInitialize();
    // After finalise, pre-initialising and then initialising with the same record opens the output
    // once more.
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    EXPECT_EQ(m_out.GetOpenCount(), 1);
}

TEST_F(TessarineLifecycle, output_that_does_not_open_gives_11_with_the_input_left_closed)
{
    Faults::RefuseOpen(m_out);
    EXPECT_EQ(tsrInitializeTarget(&m_record, 0, 0), TESSARINEERR_MIDI_OUT_OPEN);
    // The twenty 500 ms pauses come from the output's open retries; the input's total open count
    // of 0 shows initialise gives up before it ever tries the input.
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(20, 500));
    EXPECT_EQ(m_in.GetTotalOpenCount(), 0);
    EXPECT_EQ(tsrFinalize(), 0);
}

TEST_F(TessarineLifecycle, input_that_does_not_open_gives_17_with_the_output_open)
{
    Faults::RefuseOpen(m_in);
    EXPECT_EQ(tsrInitializeTarget(&m_record, 0, 0), TESSARINEERR_MIDI_IN_OPEN);
    // The output is opened before the input, so a refused input leaves the output open and able to
    // send until finalise closes it.
    EXPECT_EQ(m_out.GetOpenCount(), 1);
    const std::uint8_t sysex[] = {0xF0, 0x01, 0xF7};
    EXPECT_EQ(tsrMidiOutLongMsg(sysex, 3), 0);
    EXPECT_EQ(m_out.GetReceived().size(), 1u);

    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(m_out.GetOpenCount(), 0);
}

TEST_F(TessarineLifecycle, second_initialize_without_finalize_keeps_one_connection_per_port)
{
    CTessarineVirtualOutPort otherOut("Other Out");
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    // Output id 1 is the second virtual output: re-initialising closes the first output and
    // reopens the input, giving two opens in total but only one open now.
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 1), 0);
    EXPECT_EQ(m_out.GetOpenCount(), 0);
    EXPECT_EQ(otherOut.GetOpenCount(), 1);
    EXPECT_EQ(m_in.GetOpenCount(), 1);
    EXPECT_EQ(m_in.GetTotalOpenCount(), 2);

    tsrMidiInEnablePostMessage(1);
    m_in.Send({0x90, 0x3C, 0x64});
    ASSERT_TRUE(m_in.WaitDelivered());
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    // A second input still open would post the same note again and leave one message pending.
    EXPECT_EQ(m_target.Pending(), 0u) << "one input delivers each message once";
}

TEST_F(TessarineLifecycle, finalize_on_objects_never_created_returns_0)
{
    // Destroying first makes the create below start from nothing, so finalise has nothing to free;
    // both calls still return 0.
    tsrDestroy();
    ASSERT_NE(tsrCreate(), nullptr);
    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(tsrFinalize(), 0);
}

TEST_F(TessarineLifecycle, finalize_reports_a_failed_input_stop_and_still_frees_everything)
{
    tagTESSARINECONTEXT* context = tsrCreate();
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    // The stop failure is returned, yet both pointers are cleared and both ports closed, so
    // finalise goes on past the first error.
    Faults::FailStop(m_in);
    EXPECT_EQ(tsrFinalize(), TESSARINEERR_MIDI_IN_STOP);
    EXPECT_EQ(context->pMidiIn, nullptr);
    EXPECT_EQ(context->pOutputDeviceMgr, nullptr);
    EXPECT_EQ(m_in.GetOpenCount(), 0);
    EXPECT_EQ(m_out.GetOpenCount(), 0);
}

TEST_F(TessarineLifecycle, create_twice_finalises_the_first_context)
{
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    // Creating over an initialised context finalises it: its ports close and the new context
    // starts with no objects, ids of -1 and no event manager set.
    tagTESSARINECONTEXT* second = tsrCreate();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_out.GetOpenCount(), 0);
    EXPECT_EQ(m_in.GetOpenCount(), 0);
    EXPECT_EQ(second->pOutputDeviceMgr, nullptr);
    EXPECT_EQ(second->pMidiIn, nullptr);
    EXPECT_EQ(second->inputDeviceId, -1);
    EXPECT_EQ(second->outputDeviceId, -1);
    EXPECT_EQ(second->eventManagerSet, 0);
}

TEST_F(TessarineLifecycle, pre_initialize_keeps_objects_that_exist)
{
    tagTESSARINECONTEXT* context = tsrCreate();
    tsrPreInitialize();
    CTessarineOutputDeviceMgr* manager = context->pOutputDeviceMgr;
    CTessarineMidiIn* input = context->pMidiIn;
    // A second pre-initialise leaves the objects the first one made in place.
    tsrPreInitialize();
    EXPECT_EQ(context->pOutputDeviceMgr, manager);
    EXPECT_EQ(context->pMidiIn, input);
}

TEST_F(TessarineLifecycle, calls_without_a_context_do_nothing)
{
    // Destroying twice is harmless; with no context, each call returns its open or prepare error
    // or 0, and no port is ever opened.
    tsrDestroy();
    tsrDestroy();
    tsrPreInitialize();
    EXPECT_EQ(tsrInitializeTarget(&m_record, 0, 0), TESSARINEERR_MIDI_OUT_OPEN);
    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(tsrMidiInOpen(0), TESSARINEERR_MIDI_IN_OPEN);
    EXPECT_EQ(tsrMidiInClose(), 0);
    EXPECT_EQ(tsrMidiInPrepareHeader(), TESSARINEERR_MIDI_IN_PREPARE_HEADER);
    EXPECT_EQ(m_out.GetTotalOpenCount(), 0);
}

TEST(TessarinePortLayer, chosen_by_call_and_unknown_kinds_refused)
{
    // A known layer is accepted with 1; an unknown kind returns 0 and leaves the chosen layer as
    // it was.
    EXPECT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
    EXPECT_EQ(tsrGetPortLayer(), TESSARINE_PORTS_VIRTUAL);
    EXPECT_STREQ(tsrGetPortLayerName(), "virtual");
    EXPECT_EQ(tsrSetPortLayer(99), 0);
    EXPECT_EQ(tsrGetPortLayer(), TESSARINE_PORTS_VIRTUAL);
    EXPECT_EQ(tsrSetPortLayer(TESSARINE_PORTS_NONE), 1);
    EXPECT_STREQ(tsrGetPortLayerName(), "none");
    // Under the none layer a port made on the virtual layer is not enumerated.
    CTessarineVirtualOutPort port("Invisible");
    EXPECT_EQ(tsrMidiOutGetNumDevs(), 0u);
}

} // namespace

namespace {

TEST_F(TessarineLifecycle, device_is_alive_while_both_ports_it_opened_are_there)
{
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0) << "not initialised";
    ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 1);

    // Either port vanishing is enough to report the device gone, and plugging the same port back
    // brings it back with no other call in between.
    for (CTessarineVirtualPort* port : std::initializer_list<CTessarineVirtualPort*>{&m_out, &m_in}) {
        SCOPED_TRACE(port->GetName());
        port->Unplug();
        EXPECT_EQ(tsrMidiIsDeviceAlive(), 0);
        port->Plug();
        EXPECT_EQ(tsrMidiIsDeviceAlive(), 1);
    }

    // Alive also needs the library to hold each port open: closing the input, and later the
    // output, drops it to 0 while the ports are still there.
    ASSERT_EQ(tsrMidiInClose(), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0) << "the input is not open";
    ASSERT_EQ(tsrMidiInOpen(0), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 1);
    ASSERT_EQ(tsrMidiOutClose(), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0) << "the output is not open";

    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0);
    // With no context at all the call still answers 0.
    tsrDestroy();
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0);
}

TEST_F(TessarineLifecycle, an_instrument_that_went_and_came_back_is_found_again_after_reinitialising)
{
    auto peerOut = std::make_unique<CTessarineVirtualOutPort>("Peer Out");
    // Pre-initialises and looks both ids up by name on every connect, rather than keeping the ids
    // from the first lookup.
    const auto connect = [&] {
        tsrPreInitialize();
        return tsrInitializeTarget(&m_record, tsrMidiInFindDev(L"QJX1 In"), tsrMidiOutFindDev(L"Peer Out"));
    };
    ASSERT_EQ(connect(), 0);
    ASSERT_EQ(tsrMidiIsDeviceAlive(), 1);

    // The peer's port goes while open: the alive check and the next long message both fail, and
    // finalise still returns 0.
    peerOut.reset();
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 0);
    const std::uint8_t sysex[] = {0xF0, 0x7E, 0xF7};
    EXPECT_EQ(tsrMidiOutLongMsg(sysex, 3), TESSARINEERR_MIDI_OUT_LONGMSG);
    EXPECT_EQ(tsrFinalize(), 0);

    // A new port under the same name is found by the next lookup, opened, and receives the long
    // message.
    peerOut = std::make_unique<CTessarineVirtualOutPort>("Peer Out");
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(tsrMidiIsDeviceAlive(), 1);
    EXPECT_EQ(tsrMidiOutLongMsg(sysex, 3), 0);
    EXPECT_EQ(peerOut->GetReceived().size(), 1u);
}

} // namespace
