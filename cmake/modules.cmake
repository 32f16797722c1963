# A part of the engine that the programs open the first time that they need it (engine/io/modules.h): the shared module
# `quendrix-NAME.so` beside them, built from SOURCE and linked with the libraries that follow, which are mapped only
# once it is open. Only the module's entry points are visible from outside it.
function(add_engine_module name source)
  set(target quendrix-${name})
  add_library(${target} MODULE ${source})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fPIC)  # After the programs' -fPIE.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE fmt::fmt ${ARGN})
  # Every program has the engine, and so finds its modules built beside it.
  add_dependencies(engine ${target})
endfunction()
