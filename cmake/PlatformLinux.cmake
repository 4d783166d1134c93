# Linux: RtMidi and JACK from the system through pkg-config; Debian's hardening flags; every test
# label runs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET GLOBAL rtmidi)
add_library(tovin::rtmidi ALIAS PkgConfig::RTMIDI)
# JACK's own notices tell a replugged port from the one that was opened; without it, names do.
pkg_check_modules(JACK IMPORTED_TARGET GLOBAL jack)
# The folder name of this platform's code in each platform/ folder.
set(TOVIN_PLATFORM_FOLDER posix)
set(TOVIN_HAVE_JACK ${JACK_FOUND})
if(TOVIN_HAVE_JACK)
  add_library(tovin::jack ALIAS PkgConfig::JACK)
endif()

# Tests of what only Windows has (the registry, window messages, its special file names).
set(TOVIN_TEST_LABELS_LEFT_OUT windows)
# Every benchmark area; the SMF and sequencer ones compare with other readers and timers here.
set(TOVIN_BENCH_AREAS startup paint smf sequencer)

# A shared library exports what its list names and nothing else.
function(tovin_shared_library target exports)
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

function(tovin_desktop_program target)
endfunction()

# The program's version is the build's (no version resource here).
function(tovin_version_resource target)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

# Once every target exists: installing and the Debian packages.
macro(tovin_platform_finish)
  include(${PROJECT_SOURCE_DIR}/cmake/TovinInstall.cmake)
endmacro()
