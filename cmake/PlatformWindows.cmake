# Windows (cross-built with MinGW-w64, or natively with MSYS2 or Qt's MinGW kit): RtMidi's own
# CMake package built for WinMM (scripts/windows/build makes it), no JACK, the program as a GUI
# program with its resources.
find_package(RtMidi CONFIG REQUIRED CONFIGS RtMidi-config.cmake)
add_library(tovin::rtmidi INTERFACE IMPORTED GLOBAL)
target_link_libraries(tovin::rtmidi INTERFACE RtMidi::rtmidi winmm)
# RtMidi 5.0's package names no include folder; its header sits in include/rtmidi.
get_filename_component(tovin_rtmidi_prefix ${RtMidi_DIR}/../.. ABSOLUTE)
target_include_directories(tovin::rtmidi INTERFACE ${tovin_rtmidi_prefix}/include/rtmidi)
# The folder name of this platform's code in each platform/ folder.
set(TOVIN_PLATFORM_FOLDER win)
set(TOVIN_HAVE_JACK FALSE)

# A DLL exports what is marked TESSARINE_API (dllexport) and nothing else, and has no "lib" in
# its name (Tessarine.dll; its import library stays libTessarine.dll.a).
function(tovin_shared_library target exports)
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()

# Tests that cannot run on Windows, and why; CTest leaves them out there (tests/CMakeLists.txt).
#   jack     a JACK server of the test's own and qjx1-sim on real ports: WinMM has no virtual ports
#   process  a second program started with a POSIX environment (locks, signals, file size limits)
#   x11      a real X server (Xvfb)
#   atspi    the desktop's accessibility bus
#   debian   Debian packages and their tools
#   posix    a POSIX program or fault: qjx1-sim (WinMM has no virtual ports for it), a FIFO, a
#            file size limit, a mount namespace, signals
set(TOVIN_TEST_LABELS_LEFT_OUT jack x11 atspi debian posix)
# The first paint against a bare Qt window, as on Linux (scripts/windows/bench).
set(TOVIN_BENCH_AREAS startup)

# The MinGW runtime (libgcc, libstdc++, winpthread) stays a set of DLLs shipped beside the
# programs: Qt's DLLs link the same ones, and one copy of the C++ runtime serves every module.
# Address space layout randomisation and no executable data, as Windows programs are expected.
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)

# The optimisation of the Linux builds (-O2): GCC 12's -O3 warns of writes past vectors that
# inlined standard-library code never makes.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# Windows' own names (min, max, GetMessage ...) stay out of the way of the code's.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE _WIN32_WINNT=0x0A00)

# The program as Windows shows it: no console window, its icon (drawn by the native build's
# tovin_icon_render, as the desktop icon is), the version from the project, and a manifest
# (per-monitor DPI awareness, Windows 10 and 11, no elevation).
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Tovin.rc.in ${PROJECT_BINARY_DIR}/windows/Tovin.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Tovin.manifest ${PROJECT_BINARY_DIR}/windows/Tovin.manifest COPYONLY)
# The version resource alone, for programs that read Tovin's version as it does (its tests).
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Version.rc.in ${PROJECT_BINARY_DIR}/windows/Version.rc @ONLY)
function(tovin_version_resource target)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/windows/Version.rc)
endfunction()

function(tovin_desktop_program target)
  set(icon ${PROJECT_BINARY_DIR}/windows/Tovin.ico)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${tovin_tool_tovin_icon_render}> ${icon}
    DEPENDS ${tovin_tool_tovin_icon_render}
    COMMENT "The program's icon"
    VERBATIM)
  set_source_files_properties(${icon} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${PROJECT_BINARY_DIR}/windows/Tovin.rc PROPERTIES OBJECT_DEPENDS
    "${icon};${PROJECT_BINARY_DIR}/windows/Tovin.manifest")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/windows/Tovin.rc ${icon})
endfunction()

# Once every target exists: the DLLs every program needs beside it in the build (so the tests
# and the program run from bin/), installing, the installer and the SDK.
macro(tovin_platform_finish)
  include(${PROJECT_SOURCE_DIR}/cmake/WindowsRuntime.cmake)
  include(${PROJECT_SOURCE_DIR}/cmake/TovinInstallWindows.cmake)
endmacro()
