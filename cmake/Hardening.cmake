# The optimised configurations are built as Debian builds its packages with every hardening
# feature on: fortified libc calls, stack protector, format checks, read-only relocations bound at
# start and a position-independent program. The program reads files and network answers from
# outside. Debug builds stay plain, and the sanitizer and fuzz builds bring their own checks.
option(TOVIN_HARDENING "Build Release and RelWithDebInfo with Debian's hardening flags" ON)
if(NOT TOVIN_HARDENING OR TOVIN_SANITIZE OR TOVIN_FUZZ)
  return()
endif()

find_program(TOVIN_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(TOVIN_DPKG_BUILDFLAGS)
set(tovin_hardening_compile)
set(tovin_hardening_link)
if(TOVIN_DPKG_BUILDFLAGS)
  # The hardening part only: optimisation, debug information and path mapping stay with the
  # build type and the builder.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all" ${TOVIN_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|f[a-z]+-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      list(APPEND tovin_hardening_link ${flags})
    else()
      list(APPEND tovin_hardening_compile ${flags})
    endif()
  endforeach()
else()
  # What dpkg-buildflags gives on Debian 12 with hardening=+all.
  set(tovin_hardening_compile -Wdate-time -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                              -Werror=format-security)
  set(tovin_hardening_link -Wl,-z,relro -Wl,-z,now)
endif()
list(JOIN tovin_hardening_compile " " compile_text)
list(JOIN tovin_hardening_link " " link_text)
message(STATUS "Hardening of the optimised configurations: ${compile_text} ${link_text}")

foreach(flag IN LISTS tovin_hardening_compile)
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
endforeach()
foreach(flag IN LISTS tovin_hardening_link)
  add_link_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
endforeach()

# Debian's compiler makes position-independent programs by itself; others are asked to.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
