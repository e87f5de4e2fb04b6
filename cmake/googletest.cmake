# GoogleTest as GTest::gtest and GTest::gtest_main: the installed package where there is
# one for the target (Debian's libgtest-dev), else built here from its sources, which is
# how the Windows cross build gets one compiled by MinGW-w64.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(QUELIX_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built when no GoogleTest is installed for the target")
  if(NOT EXISTS "${QUELIX_GOOGLETEST_SOURCE_DIR}/googletest/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest not found, nor its sources in ${QUELIX_GOOGLETEST_SOURCE_DIR} "
                        "(Debian: googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUELIX_GOOGLETEST_SOURCE_DIR}/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest is not ours to keep warning-free.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF COMPILE_OPTIONS -w)
endif()
