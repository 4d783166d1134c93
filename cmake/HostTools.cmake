# The programs that make generated files at build time run on the build machine. A native build
# makes them (tools/); a cross build imports them from a native build of the same sources, named
# by TOVIN_HOST_BUILD (scripts/windows/build gives build/), and runs no program of its own target
# during the build. tovin_tool_<name> holds the target to run either way.
set(tovin_host_tools tovin_skin_render curve_text_to_tcv qjx1_firmware_smf tovin_icon_render tovin_manual_pdf)
if(CMAKE_CROSSCOMPILING)
  set(TOVIN_HOST_BUILD "" CACHE PATH "A native build of these sources whose tools make the generated files")
  if(NOT EXISTS "${TOVIN_HOST_BUILD}/TovinHostTools.cmake")
    message(FATAL_ERROR "A cross build needs a native build's tools: -DTOVIN_HOST_BUILD=<native build folder> "
                        "(cmake --preset plain && cmake --build --preset plain makes build/)")
  endif()
  include(${TOVIN_HOST_BUILD}/TovinHostTools.cmake)
  foreach(tool IN LISTS tovin_host_tools)
    set(tovin_tool_${tool} host::${tool})
  endforeach()
else()
  foreach(tool IN LISTS tovin_host_tools)
    set(tovin_tool_${tool} ${tool})
  endforeach()
endif()
