# The layer map (cmake/layers.txt) as include roots: the root of a layer is a folder of the build
# tree holding links to the folders of src/ that the layer may include, and nothing else, so
# that an include pointing up the map does not compile. scripts/check-layers reads the same
# map and also checks headers, which are compiled with their includer's root.
option(LOOTWAVE_LAYER_INCLUDES
  "Give each layer an include root with only the folders it may use (off: every layer sees src/)"
  ON)

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt lootwave_layer_lines REGEX "^layer ")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
foreach(line ${lootwave_layer_lines})
  if(NOT line MATCHES "^layer ([a-z_]+):([^|]*)\\|(.*)$")
    message(FATAL_ERROR "cmake/layers.txt: cannot read '${line}'")
  endif()
  set(layer ${CMAKE_MATCH_1})
  separate_arguments(held UNIX_COMMAND "${CMAKE_MATCH_2}")
  separate_arguments(below UNIX_COMMAND "${CMAKE_MATCH_3}")
  set(LOOTWAVE_LAYER_FOLDERS_${layer} ${held})
  set(LOOTWAVE_LAYER_BELOW_${layer} ${below})
  if(LOOTWAVE_LAYER_INCLUDES)
    # __FILE__ (assertion messages) names the file in src/, not the link it was reached by.
    add_compile_options(-fmacro-prefix-map=${PROJECT_BINARY_DIR}/layers/${layer}/=${PROJECT_SOURCE_DIR}/src/)
  endif()
endforeach()

# `out` = the include root of `layer`, made (or brought up to date) on the way.
function(lootwave_layer_root out layer)
  if(NOT LOOTWAVE_LAYER_INCLUDES)
    set(${out} ${PROJECT_SOURCE_DIR}/src PARENT_SCOPE)
    return()
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  set(folders ${LOOTWAVE_LAYER_FOLDERS_${layer}})
  foreach(l ${LOOTWAVE_LAYER_BELOW_${layer}})
    list(APPEND folders ${LOOTWAVE_LAYER_FOLDERS_${l}})
  endforeach()
  file(MAKE_DIRECTORY ${root})
  # Links of folders the map no longer grants are removed (the links only, never their targets).
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  foreach(e ${entries})
    get_filename_component(f ${e} NAME)
    if(IS_SYMLINK ${e} AND NOT f IN_LIST folders)
      file(REMOVE ${e})
    endif()
  endforeach()
  foreach(f ${folders})
    if(NOT IS_SYMLINK ${root}/${f})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${f} ${root}/${f} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# SQLite's header lies on the compiler's default path, where linking it privately cannot hide
# it: for the layers above the engine, a header of that name that stops the build comes first.
function(lootwave_forbid_engine_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/engine_only)
endfunction()
