# Windows (cross-built with MinGW-w64, or natively with MSYS2 or Qt's MinGW kit): RtMidi's own
# CMake package built for WinMM (scripts/windows/build makes it), no JACK, the program as a GUI
# program with its resources.
find_package(RtMidi 5 CONFIG REQUIRED)
add_library(tovin::rtmidi INTERFACE IMPORTED GLOBAL)
target_link_libraries(tovin::rtmidi INTERFACE RtMidi::rtmidi winmm)
set(TOVIN_HAVE_JACK FALSE)

# Tests that cannot run on Windows, and why; CTest leaves them out there (tests/CMakeLists.txt).
#   jack     a JACK server of the test's own and qjx1-sim on real ports: WinMM has no virtual ports
#   process  a second program started with a POSIX environment (locks, signals, file size limits)
#   x11      a real X server (Xvfb)
#   atspi    the desktop's accessibility bus
#   debian   Debian packages and their tools
#   posix    a fault only POSIX gives (a FIFO, a file size limit, a mount namespace)
set(TOVIN_TEST_LABELS_LEFT_OUT jack x11 atspi debian posix)

# The MinGW runtime (libgcc, libstdc++, winpthread) stays a set of DLLs shipped beside the
# programs: Qt's DLLs link the same ones, and one copy of the C++ runtime serves every module.
# Address space layout randomisation and no executable data, as Windows programs are expected.
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)

# Windows' own names (min, max, GetMessage ...) stay out of the way of the code's.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE _WIN32_WINNT=0x0A00)

function(tovin_desktop_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/windows/Tovin.rc)
endfunction()

configure_file(${PROJECT_SOURCE_DIR}/data/windows/Tovin.rc.in ${PROJECT_BINARY_DIR}/windows/Tovin.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Tovin.manifest ${PROJECT_BINARY_DIR}/windows/Tovin.manifest COPYONLY)
