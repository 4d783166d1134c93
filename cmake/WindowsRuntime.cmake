# What a program of this build needs beside it on Windows, copied into bin/ at build time: the
# Qt DLLs it links, Qt's plugins (platforms, the style, TLS, image formats) and the MinGW runtime
# (libgcc, libstdc++, winpthread) of the compiler that built Qt and the programs. The installer
# ships the same files (TovinInstallWindows.cmake); scripts/windows/check-imports checks that
# nothing else is imported but Windows' own DLLs.
set(TOVIN_WINDOWS_RUNTIME "" CACHE PATH "A folder with runtime/ holding the MinGW runtime DLLs")
get_target_property(tovin_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(tovin_qt_bin ${tovin_qt_core} DIRECTORY)
get_filename_component(tovin_qt_prefix ${tovin_qt_bin} DIRECTORY)

set(TOVIN_QT_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6Network)
set(TOVIN_QT_PLUGINS platforms/qwindows platforms/qoffscreen platforms/qminimal styles/qwindowsvistastyle
                     tls/qschannelbackend tls/qcertonlybackend imageformats/qico)
set(TOVIN_MINGW_RUNTIME libgcc_s_seh-1 libstdc++-6 libwinpthread-1)

set(tovin_runtime_outputs)
function(tovin_copy_runtime source destination)
  add_custom_command(OUTPUT ${destination}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${destination}
    DEPENDS ${source}
    VERBATIM)
  set(tovin_runtime_outputs ${tovin_runtime_outputs} ${destination} PARENT_SCOPE)
endfunction()

set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
foreach(dll ${TOVIN_QT_DLLS} Qt6Test)
  tovin_copy_runtime(${tovin_qt_bin}/${dll}.dll ${bin}/${dll}.dll)
endforeach()
foreach(plugin ${TOVIN_QT_PLUGINS})
  tovin_copy_runtime(${tovin_qt_prefix}/plugins/${plugin}.dll ${bin}/${plugin}.dll)
endforeach()
foreach(dll ${TOVIN_MINGW_RUNTIME})
  tovin_copy_runtime(${TOVIN_WINDOWS_RUNTIME}/runtime/${dll}.dll ${bin}/${dll}.dll)
endforeach()
add_custom_target(windows_runtime ALL DEPENDS ${tovin_runtime_outputs})
