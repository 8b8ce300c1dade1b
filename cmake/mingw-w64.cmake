# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64), run under Wine.
#
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTEPIDEX_GUI=OFF
#
#
# With Qt for Windows (scripts/windows-qt.sh) the whole program builds too: see
# scripts/windows-build.sh.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)

# Without Qt the executables are linked statically, so Wine needs no MinGW runtime DLLs. With
# Qt for Windows (scripts/windows-build.sh) they share the C++ runtime DLLs with Qt's DLLs
# instead, which are built against them: one runtime in the process, not two.
if(NOT TEPIDEX_MINGW_SHARED_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
    set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
endif()

# Test programs run through Wine. The prefix comes from WINEPREFIX at configure time, or else
# lies in the build directory; it is fixed into the command so that a later ctest run finds the
# same prefix whatever its environment. The rest of Wine's environment is wine.env's, the one
# the scripts that start Wine themselves use too. TEPIDEX_WINEPATH (Windows paths, ';'
# between them) names where Wine looks for DLLs: Qt's and the runtime's.
find_program(TEPIDEX_WINE NAMES wine wine64)
find_program(TEPIDEX_WINESERVER NAMES wineserver)
if(TEPIDEX_WINE AND TEPIDEX_WINESERVER)
    if(DEFINED ENV{WINEPREFIX} AND NOT "$ENV{WINEPREFIX}" STREQUAL "")
        set(_tepidex_wineprefix "$ENV{WINEPREFIX}")
    else()
        set(_tepidex_wineprefix "${CMAKE_BINARY_DIR}/wineprefix")
    endif()
    set(TEPIDEX_WINEPREFIX "${_tepidex_wineprefix}" CACHE PATH "Wine prefix the tests run in")
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/wine.env _tepidex_wine_env_lines REGEX "^[A-Z_]+=")
    set(TEPIDEX_WINE_ENV "WINEPREFIX=${TEPIDEX_WINEPREFIX}" ${_tepidex_wine_env_lines})
    if(TEPIDEX_WINEPATH)
        list(APPEND TEPIDEX_WINE_ENV "WINEPATH=${TEPIDEX_WINEPATH}")
    endif()
    # wine.sh makes sure a Wine server runs before the program starts, and says the exit code
    # of a program that failed or printed nothing. Forced: it follows the prefix and paths.
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${TEPIDEX_WINE_ENV}
        sh ${CMAKE_CURRENT_LIST_DIR}/wine.sh run ${TEPIDEX_WINE} ${TEPIDEX_WINESERVER}
        CACHE STRING "Runs the cross-built test programs" FORCE)
endif()
