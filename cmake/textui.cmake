include(GNUInstallDirs)

# Installed programs find the shared libraries installed beside them.
if(BUILD_SHARED_LIBS AND NOT CMAKE_INSTALL_RPATH)
  file(RELATIVE_PATH _textui_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set(CMAKE_INSTALL_RPATH "\$ORIGIN/${_textui_bin_to_lib}")
endif()

# Before 1.0 every minor version may change the binary interface.
set(TEXTUI_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

# textui_library_target(TARGET NAME): what every library of textui shares: static unless
# BUILD_SHARED_LIBS, position-independent either way (so a static one can go into a shared
# object), SONAME from the project version, installed and exported as textui::NAME. The
# names are recorded in link order for the pkg-config file.
function(textui_library_target target name)
  add_library(textui::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} POSITION_INDEPENDENT_CODE ON
    VERSION ${PROJECT_VERSION} SOVERSION ${TEXTUI_SOVERSION})
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(TEXTUI_INSTALL)
    install(TARGETS ${target} EXPORT textuiTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
  # Each library links only the ones made before it, so the reverse order links statically.
  set_property(GLOBAL PROPERTY TEXTUI_LINK_ORDER "-l${target}" APPEND)
endfunction()

# textui_public_headers(): installs (with TEXTUI_INSTALL) the headers under this folder's include/ and makes them
# the target's public include directory, as <textui/...> in the tree and when installed.
function(textui_public_headers target)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(TEXTUI_INSTALL)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endfunction()

# textui_library(NAME DEPS...): a layer's library from src/*.cpp with its public headers
# under include/ (included as <textui/...>), linked only to the layers below it.
function(textui_library name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT _src)
    set(_src ${PROJECT_BINARY_DIR}/textui_empty.cpp)
    file(WRITE ${_src} "")
  endif()
  add_library(textui_${name} ${_src})
  textui_library_target(textui_${name} ${name})
  textui_public_headers(textui_${name})
  target_include_directories(textui_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(textui_${name} PUBLIC ${ARGN})
  endif()
endfunction()

# textui_unit_tests(NAME LIBS...): one GoogleTest binary from tests/unit/NAME/*.cpp; every
# test runs in its own process, so program-wide state starts as at program start.
function(textui_unit_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${name}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name}_tests ${_src})
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE textui_test_support ${ARGN} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TEXTUI_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
