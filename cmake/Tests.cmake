# SPDX-License-Identifier: GPL-3.0-or-later
# One place that registers every kind of test.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
    # Cross builds have no prebuilt GoogleTest for the target: build Debian's sources.
    set(TEPIDEX_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${TEPIDEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # GoogleTest 1.11 and later name their targets GTest::... themselves; older ones do not.
    foreach(_lib gtest gtest_main gmock)
        if(NOT TARGET GTest::${_lib})
            add_library(GTest::${_lib} ALIAS ${_lib})
        endif()
    endforeach()
endif()
include(GoogleTest)

# Under Wine every test needs the prefix's Wine server. One server serves the whole suite:
# started before the first test, away from any test's output, ended after the last one, and
# never ended by a test (cmake/wine.sh says why a server of the tests' own would not do).
# Starting it also brings up Wine's services while no test is running. The tests that need
# a server on a display of their own use a prefix of their own (tests/windows).
set(_tepidex_wine_fixture "")
if(CMAKE_CROSSCOMPILING AND TEPIDEX_WINE)
    add_test(NAME wine_server_start
             COMMAND /usr/bin/env ${TEPIDEX_WINE_ENV} sh ${PROJECT_SOURCE_DIR}/cmake/wine.sh
                     start-server ${TEPIDEX_WINE} ${TEPIDEX_WINESERVER})
    add_test(NAME wine_server_stop
             COMMAND /usr/bin/env ${TEPIDEX_WINE_ENV} sh ${PROJECT_SOURCE_DIR}/cmake/wine.sh
                     stop-server ${TEPIDEX_WINESERVER})
    set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine LABELS "core")
    set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine LABELS "core")
    set(_tepidex_wine_fixture FIXTURES_REQUIRED wine)
endif()

# A GoogleTest suite for Qt-free code; each TEST becomes a CTest test.
function(tepidex_gtest name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
    # Discovery at test time lets a cross build list its tests through the emulator.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "core" ${_tepidex_wine_fixture})
endfunction()

# Under Wine a Windows program sees none of the caller's QT_* variables (Wine keeps Linux Qt
# settings away from Windows Qt); it sees WINEQT_X as QT_X. The offscreen platform of Qt for
# Windows takes its fonts from one folder, and Qt Test writes to the debugger channel unless
# told to log to stderr.
set(_tepidex_qtest_env "QT_QPA_PLATFORM=offscreen")
if(CMAKE_CROSSCOMPILING AND TEPIDEX_WINE)
    find_path(TEPIDEX_TEST_FONT_DIR LiberationSans-Regular.ttf
              PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND _tepidex_qtest_env WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
         "WINEQT_QPA_FONTDIR=Z:${TEPIDEX_TEST_FONT_DIR}")
endif()

# A Qt Test suite for widgets, run on the offscreen platform so it needs no display. With
# GUI_ONLY it links Qt Gui and no widget library: QTEST_MAIN then makes a QGuiApplication.
function(tepidex_qtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI_ONLY" "" "")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    if(arg_GUI_ONLY)
        target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Gui)
    else()
        target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${_tepidex_qtest_env}"
        LABELS "gui" ${_tepidex_wine_fixture})
endfunction()
