# The project's version for a Windows version resource: four numbers for the binary
# fields, and the dotted text (the resource compiler turns it into a string itself, as
# windres loses the quotes of a string definition).
function(quelix_windows_version_definitions target)
  target_compile_definitions(${target} PRIVATE
    QUELIX_VERSION_COMMAS=${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0
    QUELIX_VERSION_DOTTED=${PROJECT_VERSION})
endfunction()
