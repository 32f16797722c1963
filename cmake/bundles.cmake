add_executable(pack-bundle scripts/pack_bundle.cpp)
target_link_libraries(pack-bundle PRIVATE engine)
set_target_properties(pack-bundle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
add_custom_target(bundles ALL)

# Packs the folder `source` into the bundle `output`. In it each folder of SVG files becomes an atlas, each SVG, PNG or
# JPEG file a sprite, each JSON file a record and each MP4 or WebM file a video. Further arguments go to pack-bundle.
function(add_bundle source output)
  cmake_path(GET output FILENAME name)
  # The server serves a shipped bundle under its shipped name too: that copy is packed under targets of its own.
  set(id ${name})
  if(TARGET bundle-${id})
    set(id ${name}-served)
  endif()
  set(staging ${PROJECT_BINARY_DIR}/bundles/${id})
  set(assets "")
  set(inputs "")
  file(GLOB entries CONFIGURE_DEPENDS ${source}/[!.]*)
  foreach(entry ${entries})
    cmake_path(GET entry STEM stem)
    if(IS_DIRECTORY ${entry})
      add_atlas(atlas-${id}-${stem} SOURCE ${entry} OUTPUT ${staging}/${stem})
      list(APPEND assets ${staging}/${stem})
      list(APPEND inputs ${staging}/${stem}/atlas.json atlas-${id}-${stem})
      continue()
    elseif(entry MATCHES "\\.svg$")
      add_custom_command(OUTPUT ${staging}/${stem}.png
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/rasterise-svg ${entry} ${staging}/${stem}.png
        DEPENDS ${entry} COMMENT "Rasterising ${name}/${stem}" VERBATIM)
      set(entry ${staging}/${stem}.png)
    endif()
    list(APPEND assets ${entry})
    list(APPEND inputs ${entry})
  endforeach()
  add_custom_command(OUTPUT ${output} COMMAND pack-bundle ${output} ${ARGN} ${assets}
    DEPENDS pack-bundle ${inputs} COMMENT "Packing the bundle ${name}" VERBATIM)
  add_custom_target(bundle-${id} DEPENDS ${output})
  add_dependencies(bundles bundle-${id})
endfunction()

# A bundle for each folder in `source`, except the folder of the journey's shipped bundles.
function(add_bundles source output)
  file(GLOB names CONFIGURE_DEPENDS RELATIVE ${source} ${source}/[!.]*)
  list(REMOVE_ITEM names OfflineJourney)
  foreach(name ${names})
    add_bundle(${source}/${name} ${output}/${name} ${ARGN})
  endforeach()
endfunction()

set(shipped ${PROJECT_BINARY_DIR}/assets/AssetBundles/Android)
add_bundles(${PROJECT_SOURCE_DIR}/assets/bundles ${shipped})
add_bundles(${PROJECT_SOURCE_DIR}/assets/bundles/OfflineJourney ${shipped}/OfflineJourney)
add_bundles(${PROJECT_SOURCE_DIR}/backend/bundles ${PROJECT_BINARY_DIR}/assets/server/public/AssetBundles/Android --manifest)
# The creatives of the live-operations stand-in, each with the manifest bundle that names its version.
add_bundles(${PROJECT_SOURCE_DIR}/backend/creatives ${PROJECT_BINARY_DIR}/assets/server/public/liveops --manifest-bundle)

# Their pictures: each SVG of backend/pictures as a PNG and as a JPEG.
add_executable(encode-picture scripts/encode_picture.cpp)
target_link_libraries(encode-picture PRIVATE engine)
set_target_properties(encode-picture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
# It encodes through the JPEG module, which is built beside the programs.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tools/quendrix-jpeg.so
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/tools
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../quendrix-jpeg.so ${PROJECT_BINARY_DIR}/tools/quendrix-jpeg.so VERBATIM)
add_custom_target(tools-jpeg-module DEPENDS ${PROJECT_BINARY_DIR}/tools/quendrix-jpeg.so)
add_dependencies(encode-picture tools-jpeg-module)
set(pictures ${PROJECT_BINARY_DIR}/assets/server/public/liveops/pictures)
file(GLOB svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/backend/pictures/*.svg)
set(outputs "")
foreach(svg ${svgs})
  cmake_path(GET svg STEM stem)
  add_custom_command(OUTPUT ${pictures}/${stem}.png ${pictures}/${stem}.jpg
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/rasterise-svg ${svg} ${pictures}/${stem}.png
    COMMAND encode-picture ${pictures}/${stem}.png ${pictures}/${stem}.jpg
    DEPENDS ${svg} encode-picture COMMENT "Drawing the picture ${stem}" VERBATIM)
  list(APPEND outputs ${pictures}/${stem}.png)
endforeach()
add_custom_target(liveops-pictures DEPENDS ${outputs})
add_dependencies(bundles liveops-pictures)
