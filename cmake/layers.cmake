# A static library of every source in FOLDERS, except the programs' `main.cpp` files and the modules' `*_module.cpp`
# (cmake/modules.cmake). It fails to build when one of its files includes a folder that belongs neither to it nor to a
# layer that it USES. ORDER names a folder of the layer and then its folders from the bottom up (scripts/folder-order):
# the build fails too when one of them includes a folder above it.
function(add_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;USES;ORDER" ${ARGN})
  set(files "")
  set(allowed "")
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND files ${found})
    cmake_path(GET folder FILENAME leaf)
    list(APPEND allowed ${leaf})
  endforeach()
  list(FILTER files EXCLUDE REGEX "/main\\.cpp$|_module\\.cpp$")
  foreach(used ${ARG_USES})
    get_target_property(below ${used} ALLOWED_INCLUDES)
    list(APPEND allowed ${below})
  endforeach()

  set(stamp ${PROJECT_BINARY_DIR}/${name}.layers)
  list(JOIN allowed "|" pattern)
  set(order_check "")
  if(ARG_ORDER)
    set(order_check COMMAND scripts/folder-order --check ${ARG_ORDER})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND scripts/check-includes ${pattern} ${ARG_FOLDERS}
    ${order_check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Checking the includes of ${name}" VERBATIM)

  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
  add_library(${name} STATIC ${files} ${stamp} ${PROJECT_BINARY_DIR}/empty.cpp)
  set_target_properties(${name} PROPERTIES ALLOWED_INCLUDES "${allowed}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_USES})
endfunction()
