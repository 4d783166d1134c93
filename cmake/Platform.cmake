# What differs between the platforms the project builds for, in one place: where RtMidi and JACK
# come from, how a program becomes a desktop program, hardening, packaging and which test labels
# cannot run. Each platform file defines the same names; a new platform adds a file here.
#   tovin::rtmidi            RtMidi for the library and the tools on real ports
#   TOVIN_HAVE_JACK          JACK's own client library is there (port watch, the JACK tests)
#   TOVIN_TEST_LABELS_LEFT_OUT  labels of tests this platform cannot run, with the reason
#   tovin_desktop_program(target)  icon, version, manifest, GUI subsystem where the platform has them
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PlatformWindows.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/PlatformLinux.cmake)
endif()
