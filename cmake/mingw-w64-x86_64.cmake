# Cross-building for 64-bit Windows with Debian's MinGW-w64, in its posix-threads flavour (for
# std::thread and std::mutex). Used for the Qt that script/mingw-qt builds and for the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and CMake packages only from the MinGW tree and the Qt built for it, never
# the host's; programs (moc, rcc, wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZELQORIN_MINGW_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Passed on to the try_compile projects that CMake and Qt's checks make.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELQORIN_MINGW_QT)
