# One static library per subsystem folder, made of every source, header,
# form and resource file below that folder:
#   ardvane_add_library(<name> [EXCLUDE <file names...>]
#                       [PUBLIC <libs...>] [PRIVATE <libs...>])
# Every folder below it is an include folder for the library's users.
function(ardvane_add_library name)
  cmake_parse_arguments(L "" "" "EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(excluded ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  add_library(${name} STATIC ${sources})

  # AUTOMOC does not notice files that a re-glob adds (with Ninja it only
  # re-runs when a scanned header or this file changes): when the list of
  # files differs from the last configure, drop its stamp so it runs again.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  string(REPLACE ";" "\n" file_list "${sources}")
  set(previous_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous_list)
  endif()
  if(NOT previous_list STREQUAL "${file_list}\n")
    file(WRITE ${list_file} "${file_list}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()

  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  target_include_directories(${name} PUBLIC ${folders})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()
