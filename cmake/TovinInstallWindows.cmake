# The editor on Windows: `cmake --install` lays it out as Windows programs are (Tovin.exe, its
# DLLs, Qt's plugins, the factory curves and the manual in one folder), and CPack makes
#   Tovin-<version>-win64-setup.exe   the installer (NSIS): Start-menu entry, uninstaller
#   Tovin-<version>-win64.zip         the same folder to unpack anywhere
#   Tessarine-<version>-win64-sdk.zip the library for other programs: headers, DLL, import
#                                     library and CMake package (TessarineInstall.cmake)
# The program finds its data beside itself (EdPlatformDataFolder).
install(TARGETS Tovin RUNTIME DESTINATION . COMPONENT editor)
install(FILES $<TARGET_FILE:Tessarine> DESTINATION . COMPONENT editor)
foreach(dll ${TOVIN_QT_DLLS})
  install(FILES ${tovin_qt_bin}/${dll}.dll DESTINATION . COMPONENT editor)
endforeach()
foreach(plugin ${TOVIN_QT_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${tovin_qt_prefix}/plugins/${plugin}.dll DESTINATION ${folder} COMPONENT editor)
endforeach()
foreach(dll ${TOVIN_MINGW_RUNTIME})
  install(FILES ${TOVIN_WINDOWS_RUNTIME}/runtime/${dll}.dll DESTINATION . COMPONENT editor)
endforeach()
install(DIRECTORY "${CMAKE_BINARY_DIR}/Touch Curve" DESTINATION . COMPONENT editor)
install(FILES ${CMAKE_BINARY_DIR}/bin/QJX_Editor_OM_DE_R100.pdf DESTINATION . COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT editor)

set(CPACK_PACKAGE_NAME "QJX Editor")
set(CPACK_PACKAGE_VENDOR "ZELVO")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "QJX Editor")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "QJX Editor")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_STRIP_FILES ON)
# The Start-menu entry.
set(CPACK_PACKAGE_EXECUTABLES Tovin "QJX Editor")
set(CPACK_NSIS_DISPLAY_NAME "QJX Editor")
set(CPACK_NSIS_PACKAGE_NAME "QJX Editor")
set(CPACK_NSIS_INSTALLED_ICON_NAME Tovin.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/windows/Tovin.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/windows/Tovin.ico)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The project's copy of CPack's NSIS template: a 64-bit installer (Target amd64-unicode), which
# 64-bit Windows and wine64 run as they are.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/nsis/TovinCPackWindows.cmake)
set(TOVIN_CPACK_VERSION ${PROJECT_VERSION})

include(CPack)
cpack_add_component_group(program DISPLAY_NAME "QJX Editor")
cpack_add_component_group(sdk DISPLAY_NAME "Tessarine SDK")
cpack_add_component(editor DISPLAY_NAME "QJX Editor" REQUIRED GROUP program)
cpack_add_component(tessarine DISPLAY_NAME "Tessarine library" GROUP sdk)
cpack_add_component(tessarine-dev DISPLAY_NAME "Tessarine headers and CMake package" GROUP sdk)
