# 32-bit Windows with the MinGW-w64 cross compilers of Debian (g++-mingw-w64-i686-posix).
set(CMAKE_SYSTEM_PROCESSOR X86)
set(QUELIX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Doubles computed in SSE2 registers, rounded to 53 bits at every step as on x86-64,
# rather than in the x87's 64-bit extended precision.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
