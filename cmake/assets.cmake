# The build's own facts, which debug reports carry: when it was configured, in Unix seconds, and from which branch.
string(TIMESTAMP build_time "%s" UTC)
execute_process(COMMAND git rev-parse --abbrev-ref HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE build_branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT build_branch)
  set(build_branch "Unknown")
endif()
set(build_info ${PROJECT_BINARY_DIR}/CRVBuildInfo.json)
file(CONFIGURE OUTPUT ${build_info} CONTENT "{\"timestamp\": \"${build_time}\", \"current_branch\": \"${build_branch}\"}\n")

# Mirrors the shipped data, sounds and texts into `assets/` beside the programs, where Engine::Resources looks for them.
foreach(folder data sound text)
  set(source ${PROJECT_SOURCE_DIR}/assets/${folder})
  set(copy ${PROJECT_BINARY_DIR}/assets/${folder})
  set(listing ${PROJECT_BINARY_DIR}/assets-${folder}.list)
  set(stamp ${PROJECT_BINARY_DIR}/assets-${folder}.stamp)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
  if(files)
    # The listing changes when a file is removed, so that its copy goes too.
    file(CONFIGURE OUTPUT ${listing} CONTENT "${files}")
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${copy}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${copy}/generate.py
      COMMAND ${CMAKE_COMMAND} -E $<IF:$<STREQUAL:${folder},data>,copy,true> ${build_info} ${copy}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files} ${listing} ${build_info} COMMENT "Copying assets/${folder}" VERBATIM)
    add_custom_target(assets-${folder} DEPENDS ${stamp})
    add_dependencies(engine assets-${folder})
  endif()
endforeach()

# What the stand-in servers serve goes to `assets/server/`. Its links to shipped files become copies.
file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/backend/content/*)
set(copies "")
foreach(file ${files})
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/backend/content OUTPUT_VARIABLE name)
  set(copy ${PROJECT_BINARY_DIR}/assets/server/${name})
  add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy} DEPENDS ${file} VERBATIM)
  list(APPEND copies ${copy})
endforeach()
add_custom_target(server-content DEPENDS ${copies})
add_dependencies(backend server-content)
