# Builds the probes of tests/CMakeLists.txt, each a file compiled with the conversion
# library's own include paths: the one that includes the library's header must build, and
# each that includes a front end's or the tests' header must fail on that include.
#   cmake -DBUILD_DIR=... -DPROBES=own;ui;... -P include_roots_test.cmake
foreach(probe IN LISTS PROBES)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target include_probe_${probe}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(probe STREQUAL "own")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the library's own header did not build:\n${output}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "the conversion library could include a header of ${probe}/")
  elseif(NOT output MATCHES "${probe}/[a-z_/]+\\.h(: No such file| file not found|' file not found)")
    message(FATAL_ERROR "the ${probe}/ probe failed, but not on its include:\n${output}")
  endif()
endforeach()
