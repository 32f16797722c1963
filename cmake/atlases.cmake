find_package(PNG REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# It runs in every build that changes art, so it is fast whatever the preset.
add_executable(pack-atlases scripts/pack_atlases.cpp)
target_compile_options(pack-atlases PRIVATE -O2 -fno-sanitize=all)
target_link_options(pack-atlases PRIVATE -fno-sanitize=all)
target_link_libraries(pack-atlases PRIVATE PNG::PNG fmt::fmt)
set_target_properties(pack-atlases PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

# A target that packs every SOURCE/<atlas>/<name>.svg into the folder OUTPUT.
function(add_atlas target)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
  set(rasters ${PROJECT_BINARY_DIR}/rasters/${target})
  file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE ${ARG_SOURCE} ${ARG_SOURCE}/*.svg)
  list(TRANSFORM names REPLACE "\\.svg$" "")
  set(pngs "")
  foreach(name ${names})
    add_custom_command(OUTPUT ${rasters}/${name}.png
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/rasterise-svg ${ARG_SOURCE}/${name}.svg ${rasters}/${name}.png
      DEPENDS ${ARG_SOURCE}/${name}.svg ${PROJECT_SOURCE_DIR}/scripts/rasterise-svg
      COMMENT "Rasterising ${name}" VERBATIM)
    list(APPEND pngs ${rasters}/${name}.png)
  endforeach()
  # Which screens draw what, where the art says so (see scripts/pack_atlases.cpp).
  set(pages "")
  if(EXISTS ${ARG_SOURCE}/pages.txt)
    set(pages ${ARG_SOURCE}/pages.txt)
  endif()
  add_custom_command(OUTPUT ${ARG_OUTPUT}/atlas.json
    COMMAND pack-atlases ${ARG_SOURCE} ${rasters} ${ARG_OUTPUT} ${names}
    DEPENDS pack-atlases ${pngs} ${pages} COMMENT "Packing ${target}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT}/atlas.json)
endfunction()

add_atlas(atlases SOURCE ${PROJECT_SOURCE_DIR}/assets/art OUTPUT ${PROJECT_BINARY_DIR}/assets/atlases)

# The window's icon is a file of its own, so that showing it does not cost decoding a page.
set(icon ${PROJECT_BINARY_DIR}/assets/icon.png)
add_custom_command(OUTPUT ${icon}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/rasterise-svg ${PROJECT_SOURCE_DIR}/assets/art/brand/icon.svg ${icon}
  DEPENDS assets/art/brand/icon.svg COMMENT "Rasterising the window's icon" VERBATIM)
target_sources(atlases PRIVATE ${icon})
