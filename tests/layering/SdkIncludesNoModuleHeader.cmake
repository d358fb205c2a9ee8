# Fails when a file under SOURCE_DIR/sdk includes a header of a module or of the viewer: the
# SDK stands below both and is reached by them, never the other way round. Each include is
# resolved as the include paths resolve it: a quoted one beside its file first, then from the
# SDK's own roots (sdk/ and each library's folder and tests), then from the modules' roots
# (each module's folder and the library folders inside it) and the viewer's.
function(existing_folders out)
  set(folders "")
  foreach(pattern ${ARGN})
    file(GLOB found LIST_DIRECTORIES true "${pattern}")
    foreach(path ${found})
      if(IS_DIRECTORY "${path}")
        list(APPEND folders "${path}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The first of the folders that holds the header, or "" when none does.
function(resolve out header)
  foreach(folder ${ARGN})
    if(EXISTS "${folder}/${header}" AND NOT IS_DIRECTORY "${folder}/${header}")
      set(${out} "${folder}/${header}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

existing_folders(sdkRoots "${SOURCE_DIR}/sdk" "${SOURCE_DIR}/sdk/*" "${SOURCE_DIR}/sdk/*/tests"
                 "${SOURCE_DIR}/platform" "${SOURCE_DIR}/tests/support")
existing_folders(upperRoots "${SOURCE_DIR}/modules/*" "${SOURCE_DIR}/modules/*/*" "${SOURCE_DIR}/viewer")

file(GLOB_RECURSE sources LIST_DIRECTORIES false
  "${SOURCE_DIR}/sdk/*.h" "${SOURCE_DIR}/sdk/*.hpp" "${SOURCE_DIR}/sdk/*.inc"
  "${SOURCE_DIR}/sdk/*.c" "${SOURCE_DIR}/sdk/*.cpp" "${SOURCE_DIR}/sdk/*.cc" "${SOURCE_DIR}/sdk/*.in")
if(NOT sources)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/sdk")
endif()

set(offences "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(here "${source}" DIRECTORY)
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    set(own ${sdkRoots})
    if(CMAKE_MATCH_1 STREQUAL "\"")
      list(PREPEND own "${here}")
    endif()
    resolve(inside "${header}" ${own})
    if(inside)
      continue()
    endif()
    resolve(above "${header}" ${upperRoots})
    if(above)
      file(RELATIVE_PATH from "${SOURCE_DIR}" "${source}")
      file(RELATIVE_PATH to "${SOURCE_DIR}" "${above}")
      string(APPEND offences "  ${from} includes \"${header}\" (${to})\n")
    endif()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "the SDK includes headers of the modules or the viewer:\n${offences}")
endif()
list(LENGTH sources count)
message(STATUS "${count} SDK sources include no module or viewer header")
