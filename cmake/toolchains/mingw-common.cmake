# What both Windows builds share. The including file sets QUELIX_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers: their libstdc++ has std::thread and std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${QUELIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELIX_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW-w64 tree only, never from the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${QUELIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One exe per program, with libstdc++, libgcc and winpthread linked in: nothing to ship
# beside it but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's CLI11 is header-only; this package file shows it to the build without
# /usr/include, whose glibc headers must not reach a MinGW build.
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/../cli11" CACHE PATH "CLI11 for cross builds")

set(QUELIX_OBJDUMP ${QUELIX_MINGW_TRIPLET}-objdump CACHE STRING "objdump of the MinGW-w64 binutils")
