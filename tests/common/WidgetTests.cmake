include_guard(GLOBAL)

# Tests of widgets: the same, with a main() that makes the QApplication (common/WidgetTestMain.cpp).
add_library(tovin_widget_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/WidgetTestMain.cpp)
target_include_directories(tovin_widget_test_main PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform/${TOVIN_PLATFORM_FOLDER})
target_link_libraries(tovin_widget_test_main PUBLIC Qt6::Widgets GTest::gtest PRIVATE project_test_warnings)
function(tovin_add_widget_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
  tovin_left_out(${name} "${ARG_LABELS}" left_out)
  if(left_out)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common
    ${CMAKE_SOURCE_DIR}/tests/common/platform/${TOVIN_PLATFORM_FOLDER} ${CMAKE_SOURCE_DIR}/library/testing)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tovin_widget_test_main Qt6::Test project_test_warnings)
  tovin_discover_tests(${name} ENVIRONMENT ${ARG_ENVIRONMENT} LABELS ${ARG_LABELS})
endfunction()
