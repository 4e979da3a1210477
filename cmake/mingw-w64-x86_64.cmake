# Cross-building for 64-bit Windows on Debian with the mingw-w64 compilers (the POSIX
# threads variant, which C++'s std::thread and std::mutex need), for Qt itself and for
# the program. Libraries, headers and CMake packages come only from the mingw-w64 root
# and from the prefixes in CMAKE_PREFIX_PATH (Qt for Windows), never from the Linux
# system's own folders; programs (Qt's host tools among them) are the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELVARA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELVARA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELVARA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELVARA_MINGW_TRIPLET}-windres)

# The prefixes given in CMAKE_PREFIX_PATH are roots too, so that find_package() looks
# for Qt there and only there.
set(CMAKE_FIND_ROOT_PATH /usr/${ZELVARA_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime libraries of the compiler (libstdc++, libgcc, winpthread) that every program
# built here loads: the tests find them under Wine through WINEPATH, the installer finds
# them through the runtime dependency sets.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _zelvara_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ZELVARA_MINGW_RUNTIME_DIR "${_zelvara_libstdcxx}" DIRECTORY)
set(ZELVARA_MINGW_RUNTIME_DIRS "${ZELVARA_MINGW_RUNTIME_DIR}" /usr/${ZELVARA_MINGW_TRIPLET}/lib
    CACHE INTERNAL "")

# The libraries a Windows program loads, read from its import tables by mingw-w64's objdump
# (install(RUNTIME_DEPENDENCY_SET), for the installer).
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${ZELVARA_MINGW_TRIPLET}-objdump)
