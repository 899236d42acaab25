# What `cmake --install` puts in place (with TEXTUI_INSTALL): the umbrella target and header,
# the CMake package (config, version file, targets), the pkg-config file and the documents.
# The libraries and their headers are installed by textui_library_target, so a new layer
# comes along by itself.
install(TARGETS textui EXPORT textuiTargets)
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/include/textui/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/textui)

include(CMakePackageConfigHelpers)
set(_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/textui)

install(EXPORT textuiTargets NAMESPACE textui:: DESTINATION ${_cmakedir})
configure_package_config_file(cmake/textuiConfig.cmake.in
  ${PROJECT_BINARY_DIR}/textuiConfig.cmake INSTALL_DESTINATION ${_cmakedir})
# Before 1.0 a minor version may break its callers: 0.2 is found for 0.2.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/textuiConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/textuiConfig.cmake
  ${PROJECT_BINARY_DIR}/textuiConfigVersion.cmake
  cmake/FindNcursesw.cmake cmake/FindGpm.cmake DESTINATION ${_cmakedir})

# Paths relative to the .pc file's folder, so an installed tree can be moved.
file(RELATIVE_PATH TEXTUI_PC_TO_PREFIX
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" TEXTUI_PC_TO_PREFIX "${TEXTUI_PC_TO_PREFIX}")
foreach(_dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_dir}}")
    set(TEXTUI_PC_${_dir} "${CMAKE_INSTALL_${_dir}}")
  else()
    set(TEXTUI_PC_${_dir} "\${prefix}/${CMAKE_INSTALL_${_dir}}")
  endif()
endforeach()
get_property(_order GLOBAL PROPERTY TEXTUI_LINK_ORDER)
list(REVERSE _order)
list(JOIN _order " " TEXTUI_PC_LIBS)
set(_private "")
if(TEXTUI_WITH_GPM)
  set(_private "-lgpm")
endif()
# Only static libraries are installed: a plain `pkg-config --libs` must name what they need.
if(BUILD_SHARED_LIBS)
  set(TEXTUI_PC_REQUIRES "Requires.private: ncursesw")
  set(TEXTUI_PC_LIBS_PRIVATE "${_private}")
else()
  set(TEXTUI_PC_REQUIRES "Requires: ncursesw")
  string(STRIP "${TEXTUI_PC_LIBS} ${_private}" TEXTUI_PC_LIBS)
  set(TEXTUI_PC_LIBS_PRIVATE "")
endif()
configure_file(cmake/textui.pc.in ${PROJECT_BINARY_DIR}/textui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/textui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
