# SPDX-License-Identifier: GPL-3.0-or-later
# The bare mingw-w64 cross compilers for 64-bit Windows (Debian's g++-mingw-w64-x86-64):
# what Qt for Windows is built with (scripts/windows-qt.sh copies this file into its prefix)
# and what cmake/mingw-w64.cmake builds the program with.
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
