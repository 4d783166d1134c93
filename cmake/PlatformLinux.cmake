# Linux: RtMidi and JACK from the system through pkg-config; Debian's hardening flags; every test
# label runs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET GLOBAL rtmidi)
add_library(tovin::rtmidi ALIAS PkgConfig::RTMIDI)
# JACK's own notices tell a replugged port from the one that was opened; without it, names do.
pkg_check_modules(JACK IMPORTED_TARGET GLOBAL jack)
set(TOVIN_HAVE_JACK ${JACK_FOUND})
if(TOVIN_HAVE_JACK)
  add_library(tovin::jack ALIAS PkgConfig::JACK)
endif()

set(TOVIN_TEST_LABELS_LEFT_OUT "")

# A shared library exports what its list names and nothing else.
function(tovin_library_exports target list)
  target_link_options(${target} PRIVATE -Wl,--version-script=${list})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()

function(tovin_desktop_program target)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

# Once every target exists: installing and the Debian packages.
macro(tovin_platform_finish)
  include(${PROJECT_SOURCE_DIR}/cmake/TovinInstall.cmake)
endmacro()
