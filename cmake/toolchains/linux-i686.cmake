# 32-bit Linux (i386) with Debian's cross compiler (g++-i686-linux-gnu); the programs run
# under qemu-i386-static, since this kernel runs no 32-bit code itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# Doubles computed in SSE2 registers, as in the 32-bit Windows build, so that both round
# to 53 bits at every step as on x86-64.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Headers and libraries come from the cross tree only, never from the build machine's
# 64-bit /usr/lib; pkg-config finds no 64-bit package either.
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/i686-linux-gnu/lib/pkgconfig)

# Debian's CLI11 is header-only; this package file shows it to the build without
# /usr/include/x86_64-linux-gnu.
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/../cli11" CACHE PATH "CLI11 for cross builds")

# Linked statically: under Debian 12's qemu-i386-static a dynamically linked program
# hangs in its first pthread_create, and the drawing is formatted on worker threads.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static)
