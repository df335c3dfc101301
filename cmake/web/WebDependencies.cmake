# The browser build's libraries: the prefix that scripts/web builds for WebAssembly from the
# Debian source packages. Emscripten's ports are never used (they download at build time), and
# nothing is searched for outside the prefix, so no host header or library can slip in.
set(LOOTWAVE_WEB_PREFIX "" CACHE PATH "The WebAssembly libraries built by scripts/web")
if(NOT EXISTS "${LOOTWAVE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LOOTWAVE_WEB_PREFIX (${LOOTWAVE_WEB_PREFIX}) holds no WebAssembly SDL2: "
                      "build the browser version with scripts/web")
endif()
set(P "${LOOTWAVE_WEB_PREFIX}")

# The browser's standard library lacks <coroutine> and the floating-point <charconv>
# conversions; cmake/web/include supplies both, ahead of the system headers.
add_library(lootwave_thirdparty INTERFACE)
add_library(lootwave::thirdparty ALIAS lootwave_thirdparty)
target_include_directories(lootwave_thirdparty SYSTEM BEFORE INTERFACE
  ${PROJECT_SOURCE_DIR}/cmake/web/include ${P}/include ${P}/include/bullet
  ${P}/include/recastnavigation)
target_link_libraries(lootwave_thirdparty INTERFACE
  ${P}/lib/libBulletSoftBody.a ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a
  ${P}/lib/libLinearMath.a ${P}/lib/libDetourCrowd.a ${P}/lib/libDetour.a ${P}/lib/libRecast.a
  ${P}/lib/libsqlite3.a)
target_compile_definitions(lootwave_thirdparty INTERFACE
  GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL FMT_HEADER_ONLY)
# JSON parsing reports bad input by exceptions, caught at the persistence boundary: without
# these flags a throw would abort the page.
target_compile_options(lootwave_thirdparty INTERFACE -fexceptions)
# The coroutine shim maps the standard names onto the experimental ones, which clang 14 names
# in a deprecation warning at every coroutine.
target_compile_options(lootwave_thirdparty INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_options(lootwave_thirdparty INTERFACE -fexceptions)

# The front end: SDL2 and SDL2_mixer on the browser's canvas and Web Audio, WebGL 2 through
# the OpenGL ES 3 headers, Dear ImGui with its ES 3 backend.
add_library(lootwave_windowlibs INTERFACE)
add_library(lootwave::window ALIAS lootwave_windowlibs)
target_include_directories(lootwave_windowlibs SYSTEM BEFORE INTERFACE
  ${P}/include/imgui ${P}/include/SDL2)
target_link_libraries(lootwave_windowlibs INTERFACE
  ${P}/lib/libimgui.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a)
target_compile_definitions(lootwave_windowlibs INTERFACE LOOTWAVE_GLES=1)
