# Tessarine for other programs: the shared library with its soname, its public headers, a CMake
# package (find_package(Tessarine)) and a pkg-config file (tessarine.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(tessarine_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/tessarine)
set_property(TARGET Tessarine PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include> $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${tessarine_include_dir}>)
# The headers need C++20 (std::span); programs that link Tessarine::Tessarine get it.
target_compile_features(Tessarine PUBLIC cxx_std_20)

# On Windows the DLL is a runtime file and its import library a development file.
install(TARGETS Tessarine EXPORT TessarineTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessarine NAMELINK_COMPONENT tessarine-dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tessarine
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessarine-dev)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${tessarine_include_dir}
  COMPONENT tessarine-dev FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/include/TessarineExport.h DESTINATION ${tessarine_include_dir}
  COMPONENT tessarine-dev)

set(tessarine_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tessarine)
install(EXPORT TessarineTargets NAMESPACE Tessarine:: DESTINATION ${tessarine_cmake_dir} COMPONENT tessarine-dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessarineConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TessarineConfig.cmake INSTALL_DESTINATION ${tessarine_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TessarineConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TessarineConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TessarineConfigVersion.cmake
  DESTINATION ${tessarine_cmake_dir} COMPONENT tessarine-dev)

# Plain paths under the configured prefix, as pkg-config files of the system have them; an
# installation elsewhere is used with `pkg-config --define-variable=prefix=P`.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(TESSARINE_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(TESSARINE_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessarine.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tessarine.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tessarine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT tessarine-dev)
