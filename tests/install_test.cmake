# Installs the build into a fresh prefix and checks what a desktop user gets: both
# programs, and a menu entry that starts Quelix where the installed template is.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(installed bin/quelix bin/quelix-convert share/quelix/PreData.txt share/applications/quelix.desktop
                  share/icons/hicolor/scalable/apps/quelix.svg)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/quelix.desktop" exec REGEX "^Exec=")
file(STRINGS "${PREFIX}/share/applications/quelix.desktop" path REGEX "^Path=")
if(NOT exec STREQUAL "Exec=${PREFIX}/bin/quelix")
  message(FATAL_ERROR "the desktop entry starts '${exec}'")
endif()
string(REPLACE "Path=" "" working_directory "${path}")
if(NOT EXISTS "${working_directory}/PreData.txt")
  message(FATAL_ERROR "the desktop entry's working directory '${working_directory}' holds no template")
endif()
file(REMOVE_RECURSE "${PREFIX}")
