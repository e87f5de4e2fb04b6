cmake_minimum_required(VERSION 3.25)
# Checks that each program imports only DLLs that every Windows has, so that the exe
# runs alone out of its zip:
#   KERNEL32, USER32, GDI32  the Win32 API proper
#   COMCTL32                 the common controls (the window's visual styles)
#   msvcrt                   the C runtime every Windows ships, which MinGW-w64 links to
# Anything else, a libstdc++ or winpthread DLL above all, fails the check.
set(allowed kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  if(NOT imports)
    message(FATAL_ERROR "${program}: no import table found")
  endif()
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
      message(FATAL_ERROR "${program} imports ${dll}, which Windows does not ship")
    endif()
    message(STATUS "${program}: ${dll}")
  endforeach()
endforeach()
