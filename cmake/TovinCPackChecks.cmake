# Read by cpack before it makes packages. The Debian packages come only from a build configured
# for /usr: GNUInstallDirs gives the multiarch library folder for that prefix alone, and CPack
# would otherwise move a /usr/local layout under /usr.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "Debian packages need a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
                      "(scripts/package makes one); this one is for ${CPACK_PACKAGING_INSTALL_PREFIX}.")
endif()
