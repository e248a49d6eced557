# sw_library(<name> [QT] [EXCLUDE <files...>] DEPS <targets...>)
# One static library per folder of src/, named sw_<name>, from every .cpp in it
# but those EXCLUDE names (a part built as a library of its own). DEPS names the
# libraries whose headers it includes, no others; QT links the Qt modules.

function(sw_library folder)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # the program's entry is not library code
  foreach(name ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endforeach()
  add_library(sw_${folder} STATIC ${sources})
  target_include_directories(sw_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(sw_${folder} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(sw_${folder} PUBLIC Qt6::Widgets Qt6::Network Qt6::TextToSpeech)
  endif()
endfunction()

# sw_x11_tests(<program> <manager> <screen> SUFFIX <suffix> [FILTER <gtest filter>])
# Registers the cases of an X-server test program (those FILTER selects), named
# with SUFFIX, to run on one Xvfb of <screen> pixels ("1600x1000") whose screen
# <manager> manages: a ctest fixture starts the server before the first case
# (XServerStart.<fixture>_x11, which fails when the manager does not manage the
# screen) and stops it after the last. The cases take the server one after another,
# so no window of one case takes the focus from another's. The X keyboard library
# hands strndup a buffer without a terminating NUL, which AddressSanitizer's strict
# string checks report although strndup stops at n.
function(sw_x11_tests program manager screen)
  cmake_parse_arguments(ARG "" "SUFFIX;FILTER" "" ${ARGN})
  string(REGEX REPLACE "^test_(.*)_x11$" "\\1" folder ${program})
  set(fixture ${folder}_${manager}_${screen})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${fixture}.xserver)
  add_test(NAME XServerStart.${fixture}_x11
           COMMAND ${program} --x11-serve=${file} --x11-screen=${screen})
  set_tests_properties(XServerStart.${fixture}_x11 PROPERTIES
    LABELS x11 TIMEOUT 300 FIXTURES_SETUP ${fixture} ENVIRONMENT "SW_X11_WM=${manager}")
  add_test(NAME XServerStop.${fixture}_x11 COMMAND ${program} --x11-stop=${file})
  set_tests_properties(XServerStop.${fixture}_x11 PROPERTIES
    LABELS x11 TIMEOUT 60 FIXTURES_CLEANUP ${fixture})
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER "${ARG_FILTER}")
  endif()
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    ${filter}
    TEST_SUFFIX ${ARG_SUFFIX}
    TEST_LIST ${fixture}_tests
    EXTRA_ARGS "--x11-server=${file}"
    PROPERTIES LABELS x11 TIMEOUT 300 FIXTURES_REQUIRED ${fixture} RESOURCE_LOCK ${fixture}
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0"
    DISCOVERY_TIMEOUT 60)
endfunction()

# sw_test(<folder> [GUI] DEPS <targets...>): one GoogleTest program per folder of
# tests/, every test case registered with ctest. GUI programs get a QApplication.
# A GUI folder's files named *_x11_test.cpp form a second program, test_<folder>_x11,
# whose cases run on an Xvfb managed by openbox (sw_x11_tests): they carry the label
# "x11" and names ending in "_x11". Cases whose suite name ends in
# "AtEveryScreenSize" run a second time on a small screen of 1366x768 pixels,
# named with "_1366x768_x11".
function(sw_test folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(x11_sources ${sources})
  list(FILTER x11_sources INCLUDE REGEX "_x11_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_x11_test\\.cpp$")
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  if(ARG_GUI AND x11_sources)
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    add_executable(test_${folder}_x11 ${x11_sources} ${headers})
    target_include_directories(test_${folder}_x11 PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(test_${folder}_x11 PRIVATE
      SW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    target_link_libraries(test_${folder}_x11 PRIVATE sw_test_x11_main Qt6::Test ${ARG_DEPS})
    sw_x11_tests(test_${folder}_x11 openbox 1600x1000 SUFFIX _x11)
    sw_x11_tests(test_${folder}_x11 openbox 1366x768 SUFFIX _1366x768_x11
      FILTER "*AtEveryScreenSize.*")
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
  # A case of a parameterised suite is named by the suite's name generator alone:
  # GoogleTest's print of the parameter (bytes, addresses) would change between builds.
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# sw_bench(<name> DEPS <targets...>): a Google Benchmark program bench_<name>.
function(sw_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
