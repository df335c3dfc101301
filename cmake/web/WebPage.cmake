# The game as a static page in LOOTWAVE_WEB_OUT (build/web): index.html, its script and style,
# lootwave.js and lootwave.wasm, and the font. The front end is the desktop one on WebGL 2;
# src/app/web holds only the browser's main and the page's status line.
set(LOOTWAVE_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(LOOTWAVE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "The UI font copied beside the page")

file(GLOB app_window_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/window/*.cpp)
file(GLOB app_web_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
add_library(lootwave_window STATIC ${app_window_srcs})
target_include_directories(lootwave_window PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(lootwave_window PUBLIC lootwave_content lootwave::window)
lootwave_warnings(lootwave_window)

# The page reads the HUD as the bot does.
file(GLOB app_sim_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/sim/*.cpp)
add_library(lootwave_sim STATIC ${app_sim_srcs})
target_include_directories(lootwave_sim PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(lootwave_sim PUBLIC lootwave_content)
lootwave_warnings(lootwave_sim)

add_executable(lootwave_page ${app_web_srcs})
target_link_libraries(lootwave_page PRIVATE lootwave_window lootwave_sim)
lootwave_warnings(lootwave_page)
set_target_properties(lootwave_page PROPERTIES OUTPUT_NAME lootwave SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${LOOTWAVE_WEB_OUT}")
set(web_dir ${PROJECT_SOURCE_DIR}/web)
target_link_options(lootwave_page PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_lootwave_status']"
  # SDL2_mixer's Web Audio output starts on the first touch, as browsers require.
  # (a file: the names start with '$', which no build tool passes on unharmed)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  --pre-js ${web_dir}/storage.js)
set_property(TARGET lootwave_page APPEND PROPERTY LINK_DEPENDS ${web_dir}/storage.js)

# The page around the program, and the font the UI loads at start-up, copied when they change.
set(page_files)
foreach(f index.html page.css page.js)
  add_custom_command(OUTPUT "${LOOTWAVE_WEB_OUT}/${f}"
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/${f} "${LOOTWAVE_WEB_OUT}/${f}"
    DEPENDS ${web_dir}/${f} VERBATIM)
  list(APPEND page_files "${LOOTWAVE_WEB_OUT}/${f}")
endforeach()
add_custom_command(OUTPUT "${LOOTWAVE_WEB_OUT}/DejaVuSans-Bold.ttf"
  COMMAND ${CMAKE_COMMAND} -E copy "${LOOTWAVE_WEB_FONT}" "${LOOTWAVE_WEB_OUT}/DejaVuSans-Bold.ttf"
  DEPENDS "${LOOTWAVE_WEB_FONT}" VERBATIM)
add_custom_target(lootwave_page_files ALL DEPENDS ${page_files} "${LOOTWAVE_WEB_OUT}/DejaVuSans-Bold.ttf")

# The standard-library substitutes of cmake/web/include, run under node by ctest.
enable_testing()
add_executable(charconv_check ${PROJECT_SOURCE_DIR}/cmake/web/charconv_check.cpp)
target_link_libraries(charconv_check PRIVATE lootwave::thirdparty)
add_test(NAME charconv_check COMMAND charconv_check)
