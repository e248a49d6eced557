# sw_library(<name> [QT] [WINDOWS] DEPS <targets...>)
# One static library per folder of src/, named sw_<name>, from every .cpp in it.
# QT links the Qt modules. WINDOWS marks a library of windows and controls: such
# libraries call each other (window instances reach one another by class), so
# they are linked as one group.
set(SW_WINDOW_LIBRARIES "" CACHE INTERNAL "")

function(sw_library folder)
  cmake_parse_arguments(ARG "QT;WINDOWS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # the program's entry is not library code
  if(NOT sources MATCHES "\\.cpp")
    return()  # a folder still empty builds nothing
  endif()
  add_library(sw_${folder} STATIC ${sources})
  target_include_directories(sw_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(sw_${folder} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(sw_${folder} PUBLIC Qt6::Widgets Qt6::Network Qt6::TextToSpeech)
  endif()
  if(ARG_WINDOWS)
    set(SW_WINDOW_LIBRARIES ${SW_WINDOW_LIBRARIES} sw_${folder} CACHE INTERNAL "")
  endif()
endfunction()

# Window libraries call into each other; CMake repeats a cycle of static libraries
# on the link line, so every one of them may name every other. Calls can run
# through several of them (settings -> main window -> app), hence the repeats.
function(sw_link_window_libraries)
  foreach(lib ${SW_WINDOW_LIBRARIES})
    set_property(TARGET ${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    foreach(other ${SW_WINDOW_LIBRARIES})
      if(NOT lib STREQUAL other)
        target_link_libraries(${lib} PUBLIC ${other})
      endif()
    endforeach()
  endforeach()
endfunction()

# sw_test(<folder> [GUI] DEPS <targets...>): one GoogleTest program per folder of
# tests/, every test case registered with ctest. GUI programs get a QApplication.
# A GUI folder's files named *_x11_test.cpp form a second program, test_<folder>_x11,
# that starts its own Xvfb and openbox: its cases carry the label "x11" and names
# ending in "_x11".
function(sw_test folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(x11_sources ${sources})
  list(FILTER x11_sources INCLUDE REGEX "_x11_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_x11_test\\.cpp$")
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      list(REMOVE_ITEM ARG_DEPS ${dep})  # a library whose folder is still empty
    endif()
  endforeach()
  if(ARG_GUI AND x11_sources)
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    add_executable(test_${folder}_x11 ${x11_sources} ${headers})
    target_include_directories(test_${folder}_x11 PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(test_${folder}_x11 PRIVATE
      SW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    target_link_libraries(test_${folder}_x11 PRIVATE sw_test_x11_main Qt6::Test ${ARG_DEPS})
    # Each case starts its own X server: allow for a slow, busy machine. The X
    # keyboard library hands strndup a buffer without a terminating NUL, which
    # AddressSanitizer's strict string checks report although strndup stops at n.
    gtest_discover_tests(test_${folder}_x11
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX _x11
      PROPERTIES LABELS x11 TIMEOUT 300
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0"
      DISCOVERY_TIMEOUT 60)
  endif()
  add_executable(test_${folder} ${sources})
  target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${folder} PRIVATE
    SW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_GUI)
    target_link_libraries(test_${folder} PRIVATE sw_test_gui_main Qt6::Test ${ARG_DEPS})
  else()
    target_link_libraries(test_${folder} PRIVATE GTest::gtest_main GTest::gmock ${ARG_DEPS})
  endif()
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# sw_bench(<name> DEPS <targets...>): a Google Benchmark program bench_<name>.
function(sw_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
