# textui_library(NAME DEPS...): a layer's static library from src/*.cpp with its public
# headers under include/ (included as <textui/...>), linked only to the layers below it.
function(textui_library name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT _src)
    set(_src ${PROJECT_BINARY_DIR}/textui_empty.cpp)
    file(WRITE ${_src} "")
  endif()
  add_library(textui_${name} STATIC ${_src})
  add_library(textui::${name} ALIAS textui_${name})
  target_include_directories(textui_${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  install(TARGETS textui_${name} ARCHIVE DESTINATION lib)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION include)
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
