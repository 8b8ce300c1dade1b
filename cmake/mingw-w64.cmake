# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64), run under Wine.
#
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTEPIDEX_GUI=OFF
#
# The executables are linked statically, so Wine needs no MinGW runtime DLLs on its path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEPIDEX_MINGW_TRIPLE x86_64-w64-mingw32)
# The "-posix" compilers use the winpthreads thread model, which gives std::thread and
# std::mutex in full; the "-win32" ones (Debian's default alternative) lack them in GCC 12.
find_program(CMAKE_C_COMPILER NAMES ${TEPIDEX_MINGW_TRIPLE}-gcc-posix ${TEPIDEX_MINGW_TRIPLE}-gcc
             REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TEPIDEX_MINGW_TRIPLE}-g++-posix ${TEPIDEX_MINGW_TRIPLE}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TEPIDEX_MINGW_TRIPLE}-windres windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEPIDEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test programs run through Wine. The prefix comes from WINEPREFIX at configure time, or else
# lies in the build directory; it is fixed into the command so that a later ctest run finds the
# same prefix whatever its environment. WINEDEBUG=-all keeps Wine's diagnostics out of the test
# output (GoogleTest's test listing is parsed from it), and the empty DLL overrides keep Wine
# from offering to install Mono and Gecko, which would wait for a click.
find_program(TEPIDEX_WINE NAMES wine wine64)
if(TEPIDEX_WINE)
    if(DEFINED ENV{WINEPREFIX} AND NOT "$ENV{WINEPREFIX}" STREQUAL "")
        set(_tepidex_wineprefix "$ENV{WINEPREFIX}")
    else()
        set(_tepidex_wineprefix "${CMAKE_BINARY_DIR}/wineprefix")
    endif()
    set(TEPIDEX_WINEPREFIX "${_tepidex_wineprefix}" CACHE PATH "Wine prefix the tests run in")
    set(TEPIDEX_WINE_ENV "WINEPREFIX=${TEPIDEX_WINEPREFIX}" WINEDEBUG=-all
        "WINEDLLOVERRIDES=mscoree,mshtml=")
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${TEPIDEX_WINE_ENV} ${TEPIDEX_WINE}
        CACHE STRING "Runs the cross-built test programs")
endif()
