# CLI11 for cross builds: Debian's headers in /usr/include/CLI, seen through a directory
# of the build tree that holds nothing but a link to them.
if(NOT TARGET CLI11::CLI11)
  set(_quelix_cli11_include "${CMAKE_BINARY_DIR}/cli11-include")
  file(MAKE_DIRECTORY "${_quelix_cli11_include}")
  if(NOT EXISTS "/usr/include/CLI/CLI.hpp")
    message(FATAL_ERROR "CLI11 headers not found in /usr/include/CLI (Debian: libcli11-dev)")
  endif()
  file(CREATE_LINK /usr/include/CLI "${_quelix_cli11_include}/CLI" SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_quelix_cli11_include}")
  unset(_quelix_cli11_include)
endif()
set(CLI11_FOUND TRUE)
