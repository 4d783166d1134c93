# The Debian packages of one `cpack -G DEB` (docs/packaging.md): the components editor,
# tessarine and tessarine-dev become qjx-editor, libtessarine1 and libtessarine-dev, with their
# documentation, descriptions and control files from data/debian/. Included by TovinInstall.cmake.

# Each package's own documentation folder holds the copyright and the changelog, in Debian's
# formats. The changelog's latest entry gives the packages their Debian revision.
set(tovin_deb_packages qjx-editor libtessarine${PROJECT_VERSION_MAJOR} libtessarine-dev)
set(tovin_deb_components editor tessarine tessarine-dev)
set(tovin_debian_dir ${PROJECT_SOURCE_DIR}/data/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tovin_debian_dir}/changelog)
file(STRINGS ${tovin_debian_dir}/changelog tovin_deb_latest LIMIT_COUNT 1)
if(NOT tovin_deb_latest MATCHES "^qjx-editor \\(${PROJECT_VERSION}-([0-9A-Za-z.+~]+)\\) ")
  message(FATAL_ERROR "The latest entry of data/debian/changelog is not for version ${PROJECT_VERSION}: "
                      "${tovin_deb_latest}")
endif()
set(tovin_deb_revision ${CMAKE_MATCH_1})
configure_file(${tovin_debian_dir}/changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian COPYONLY)
tovin_compressed(${CMAKE_BINARY_DIR}/debian/changelog.Debian tovin_deb_changelog)
foreach(package component IN ZIP_LISTS tovin_deb_packages tovin_deb_components)
  install(FILES ${tovin_debian_dir}/copyright ${tovin_deb_changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  # What lintian reports that does not apply, each with its reason; only for the packages.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    install(FILES ${tovin_debian_dir}/${package}.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
      RENAME ${package} COMPONENT ${component})
  endif()
endforeach()

set(CPACK_DEBIAN_PACKAGE_RELEASE ${tovin_deb_revision})
set(CPACK_DEBIAN_PACKAGE_SOURCE qjx-editor)
# Refuses a .deb from a build that was not configured for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/TovinCPackChecks.cmake)
set(CPACK_COMPONENTS_ALL ${tovin_deb_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
foreach(package component IN ZIP_LISTS tovin_deb_packages tovin_deb_components)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  file(READ ${tovin_debian_dir}/${package}.description CPACK_DEBIAN_${upper}_DESCRIPTION)
endforeach()
set(CPACK_DEBIAN_EDITOR_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_TESSARINE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_TESSARINE-DEV_PACKAGE_SECTION libdevel)
# The editor and the development files need the library of exactly their own version; the
# library packages need none of the editor's dependencies.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_EDITOR_DEPENDS tessarine)
set(CPACK_COMPONENT_TESSARINE-DEV_DEPENDS tessarine)
set(CPACK_DEBIAN_TESSARINE_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_TESSARINE-DEV_PACKAGE_DEPENDS "")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_TOVIN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TovinCPackStrip.cmake)

# The library package: shlibs and symbols for the programs built on it, and the ldconfig trigger.
# The symbols file of the package is written from data/debian/ by dpkg-gensymbols, as a Debian
# build does. An optimised build stops when the library exports more or less than the file lists;
# which inline members and type data the compiler exports beside the interface depends on the
# optimisation and the sanitizers, so other builds only write it.
# CPack writes a postinst and postrm that call ldconfig themselves unless the package names its
# own; the two names below have no file (CPack warns of that), so the package has neither script.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(tovin_deb_library_dir ${tovin_debian_dir}/libtessarine${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_TESSARINE_PACKAGE_CONTROL_EXTRA ${tovin_deb_library_dir}/triggers
  ${CMAKE_BINARY_DIR}/debian/none/postinst ${CMAKE_BINARY_DIR}/debian/none/postrm)
find_program(TOVIN_DPKG_GENSYMBOLS dpkg-gensymbols)
mark_as_advanced(TOVIN_DPKG_GENSYMBOLS)
if(TOVIN_DPKG_GENSYMBOLS)
  set(tovin_deb_symbols_check 0)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT TOVIN_SANITIZE AND NOT TOVIN_FUZZ)
    set(tovin_deb_symbols_check 4)
  endif()
  set(tovin_deb_symbols ${CMAKE_BINARY_DIR}/debian/symbols)
  add_custom_command(OUTPUT ${tovin_deb_symbols}
    COMMAND ${TOVIN_DPKG_GENSYMBOLS} -plibtessarine${PROJECT_VERSION_MAJOR} -v${PROJECT_VERSION}-${tovin_deb_revision}
            -e$<TARGET_FILE:Tessarine> -I${tovin_deb_library_dir}/symbols -c${tovin_deb_symbols_check} -O${tovin_deb_symbols}.new
    COMMAND ${CMAKE_COMMAND} -E rename ${tovin_deb_symbols}.new ${tovin_deb_symbols}
    DEPENDS Tessarine ${tovin_deb_library_dir}/symbols
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/debian
    COMMENT "Symbols file of the library package"
    VERBATIM)
  add_custom_target(tessarine_deb_symbols ALL DEPENDS ${tovin_deb_symbols})
  list(APPEND CPACK_DEBIAN_TESSARINE_PACKAGE_CONTROL_EXTRA ${tovin_deb_symbols})
endif()
