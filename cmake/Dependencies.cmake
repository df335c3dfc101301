# Third-party libraries. Bullet's CONFIG package is broken on Debian, so the module is used;
# Recast/Detour ship no CMake or pkg-config files.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(Bullet MODULE REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOURCROWD_LIB DetourCrowd REQUIRED)

# What every layer may use: math, formatting, JSON.
add_library(lootwave_thirdparty INTERFACE)
add_library(lootwave::thirdparty ALIAS lootwave_thirdparty)
target_link_libraries(lootwave_thirdparty INTERFACE
  nlohmann_json::nlohmann_json glm::glm fmt::fmt Threads::Threads)
target_compile_definitions(lootwave_thirdparty INTERFACE
  GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)

# Physics, navigation and the preference database: the engine layer's alone, linked privately
# to it, so that their headers are not on any other layer's include path.
add_library(lootwave_enginelibs INTERFACE)
add_library(lootwave::enginelibs ALIAS lootwave_enginelibs)
target_include_directories(lootwave_enginelibs SYSTEM INTERFACE
  ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_link_libraries(lootwave_enginelibs INTERFACE
  SQLite::SQLite3 ${BULLET_LIBRARIES} ${DETOURCROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# The desktop front end. Debian's Dear ImGui library is built against the system stb and leaves
# its font rasteriser and rectangle packer undefined; the stb library supplies them (and the PNG
# writer of the screenshots), so it is linked after ImGui.
if(LOOTWAVE_WINDOW)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_mixer epoxy)
  pkg_check_modules(STB IMPORTED_TARGET stb)
  find_library(IMGUI_LIB imgui)
  find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui)
  if(SDL2_FOUND AND STB_FOUND AND IMGUI_LIB AND IMGUI_INCLUDE_DIR)
    add_library(lootwave_windowlibs INTERFACE)
    add_library(lootwave::window ALIAS lootwave_windowlibs)
    target_include_directories(lootwave_windowlibs SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR})
    target_link_libraries(lootwave_windowlibs INTERFACE
      ${IMGUI_LIB} PkgConfig::STB PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  else()
    message(WARNING "SDL2, SDL2_mixer, epoxy, stb or Dear ImGui missing: building without the window")
    set(LOOTWAVE_WINDOW OFF CACHE BOOL "" FORCE)
  endif()
endif()
