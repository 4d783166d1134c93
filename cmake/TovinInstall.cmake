# The editor as a desktop application: `cmake --install` into any prefix, and `cpack -G DEB`.
# Installed, the program finds its data in <prefix>/share/qjx-editor (EdGetProgramDataFolder).
include(GNUInstallDirs)

set(tovin_data_dir ${CMAKE_INSTALL_DATADIR}/qjx-editor)
set(tovin_app_id com.zelvo.QJXEditor)
# The installed program finds the installed Tessarine wherever the prefix is.
set_target_properties(Tovin PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS Tovin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT editor)
install(DIRECTORY "${CMAKE_BINARY_DIR}/Touch Curve" DESTINATION ${tovin_data_dir} COMPONENT editor)
install(FILES ${CMAKE_BINARY_DIR}/bin/QJX_Editor_OM_DE_R100.pdf DESTINATION ${tovin_data_dir} COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${tovin_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT editor)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT editor)

set(CPACK_PACKAGE_NAME qjx-editor)
set(CPACK_PACKAGE_VENDOR "The QJX Editor developers")
set(CPACK_PACKAGE_CONTACT "The QJX Editor developers <qjx-editor@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the QJX1 keyboard controller")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL editor tessarine)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Library dependencies are read from the binaries; Tessarine ships inside the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# The font the skin is drawn with, and the platform plugins beyond X11 (offscreen, Wayland).
# libcurl is opened at run time (editor/update/EdCurlLibrary.h), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcurl4 | libcurl3-gnutls")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, qt6-wayland")
include(CPack)
