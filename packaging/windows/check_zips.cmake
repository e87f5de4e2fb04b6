cmake_minimum_required(VERSION 3.25)
# Checks the two Windows zips: each holds exactly one folder with both programs, the
# template and the read-mes; the 64-bit quelix-convert.exe, run under Wine where the
# zip was unpacked, writes the D 10, P 2 helix from the template beside it.
#   cmake -DZIP_DIR=... -DVERSION=... -DWORK_DIR=... -DWINE_RUN=... -DWINE_PREFIX=... -P check_zips.cmake
get_filename_component(WORK_DIR "${WORK_DIR}" ABSOLUTE)
get_filename_component(ZIP_DIR "${ZIP_DIR}" ABSOLUTE)
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(architecture x64 x86)
  set(name quelix-${VERSION}-windows-${architecture})
  set(zip "${ZIP_DIR}/${name}.zip")
  if(NOT EXISTS "${zip}")
    message(FATAL_ERROR "no ${zip}")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${WORK_DIR}/${architecture}")
  file(GLOB_RECURSE files RELATIVE "${WORK_DIR}/${architecture}" "${WORK_DIR}/${architecture}/*")
  list(SORT files)
  set(expected ${name}/PreData.txt ${name}/README-en.txt ${name}/README-ja.txt ${name}/quelix-convert.exe
               ${name}/quelix.exe)
  if(NOT files STREQUAL expected)
    message(FATAL_ERROR "${zip} holds\n  ${files}\nexpected\n  ${expected}")
  endif()
  foreach(readMe README-ja.txt README-en.txt)
    file(READ "${WORK_DIR}/${architecture}/${name}/${readMe}" bytes HEX)
    if(NOT bytes MATCHES "^efbbbf" OR NOT bytes MATCHES "0d0a")
      message(FATAL_ERROR "${zip}: ${readMe} is not UTF-8 with a byte order mark and CR LF")
    endif()
  endforeach()
  message(STATUS "${zip}: ${files}")
endforeach()

set(unpacked "${WORK_DIR}/x64/quelix-${VERSION}-windows-x64")
execute_process(COMMAND "${WINE_RUN}" "${WINE_PREFIX}" "${unpacked}/quelix-convert.exe" --diameter 10 --pitch 2
                        --name helix
                WORKING_DIRECTORY "${unpacked}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^変換しました\r?\n" OR NOT EXISTS "${unpacked}/helix.dxf")
  message(FATAL_ERROR "the unzipped quelix-convert.exe did not write helix.dxf: ${status}\n${out}\n${err}")
endif()
message(STATUS "the unzipped 64-bit quelix-convert.exe wrote helix.dxf beside its PreData.txt")
