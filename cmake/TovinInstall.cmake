# The editor as a desktop application: `cmake --install` into any prefix, and the three Debian
# packages of a build for /usr (scripts/package, docs/packaging.md). Installed, the program finds
# its data in <prefix>/share/qjx-editor (EdGetProgramDataFolder).
include(GNUInstallDirs)

set(tovin_data_dir ${CMAKE_INSTALL_DATADIR}/qjx-editor)
set(tovin_app_id com.zelvo.QJXEditor)
# The installed program finds the installed Tessarine wherever the prefix is; in a folder the
# dynamic loader searches anyway (/usr) it needs no search path of its own.
if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  set_target_properties(Tovin PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()

# Compressed without name and time stamp, so equal sources give equal files.
find_program(TOVIN_GZIP gzip)
mark_as_advanced(TOVIN_GZIP)
function(tovin_compressed source output_var)
  if(TOVIN_GZIP)
    execute_process(COMMAND ${TOVIN_GZIP} -9 -n -c ${source} OUTPUT_FILE ${source}.gz COMMAND_ERROR_IS_FATAL ANY)
    set(${output_var} ${source}.gz PARENT_SCOPE)
  else()
    set(${output_var} ${source} PARENT_SCOPE)
  endif()
endfunction()

# The manual page, with the version of this build (tests/shell/TovinManualPageTest.cpp keeps its
# options in step with --help).
configure_file(${PROJECT_SOURCE_DIR}/data/man/Tovin.1.in ${CMAKE_BINARY_DIR}/man/Tovin.1 @ONLY)
tovin_compressed(${CMAKE_BINARY_DIR}/man/Tovin.1 tovin_manual_page)
install(FILES ${tovin_manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT editor)

install(TARGETS Tovin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT editor)
install(DIRECTORY "${CMAKE_BINARY_DIR}/Touch Curve" DESTINATION ${tovin_data_dir} COMPONENT editor)
install(FILES ${CMAKE_BINARY_DIR}/bin/QJX_Editor_OM_DE_R100.pdf DESTINATION ${tovin_data_dir} COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT editor)

set(CPACK_PACKAGE_NAME qjx-editor)
set(CPACK_PACKAGE_VENDOR "The QJX Editor developers")
set(CPACK_PACKAGE_CONTACT "The QJX Editor developers <qjx-editor@users.noreply.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Library dependencies are read from the binaries; the editor's on Tessarine is its component's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# The font the skin is drawn with; HTTP is Qt Network's, which dpkg-shlibdeps reads from the program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The offscreen and X11 platform plugins come with libqt6gui6, which the program links; Wayland's
# is a package of its own. The About dialog opens the manual with the desktop's opener.
set(CPACK_DEBIAN_EDITOR_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
include(${CMAKE_CURRENT_LIST_DIR}/TovinDebianPackage.cmake)
include(CPack)
