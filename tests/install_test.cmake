# Installs the build into a fresh prefix and checks what a desktop user gets: both
# programs, the template, and a menu entry that starts Quelix in the user's folder.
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

# The menu starts Quelix in ~/Quelix, which it fills from the installed template on the
# first start: an ordinary user cannot write under a system-wide prefix.
file(STRINGS "${PREFIX}/share/applications/quelix.desktop" exec REGEX "^Exec=")
file(STRINGS "${PREFIX}/share/applications/quelix.desktop" path REGEX "^Path=")
set(expected "Exec=\"${PREFIX}/bin/quelix\" --user-folder \"${PREFIX}/share/quelix/PreData.txt\"")
if(NOT exec STREQUAL expected)
  message(FATAL_ERROR "the desktop entry reads '${exec}', not '${expected}'")
endif()
if(path)
  message(FATAL_ERROR "the desktop entry sets a working directory: '${path}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
