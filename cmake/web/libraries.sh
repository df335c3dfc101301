# Builds the browser build's libraries for WebAssembly from their Debian sources into
# "$WEB_CACHE/prefix", each once: a stamp per library records the source folder and flags it
# was built from, so a changed recipe rebuilds only that library. Sourced by scripts/web.
# Emscripten's ports are never used: they download at build time.

WEB_JOBS=${WEB_JOBS:-4}
WEB_CFLAGS="-O2"

web_prefix() { echo "$WEB_CACHE/prefix"; }

# web_built NAME KEY: true when NAME was built with the same KEY.
web_built() { [ "$(cat "$WEB_CACHE/stamps/$1" 2>/dev/null)" = "$2" ]; }
web_stamp() { mkdir -p "$WEB_CACHE/stamps" && echo "$2" >"$WEB_CACHE/stamps/$1"; }

web_emcmake() {
  local src=$1 bin=$2
  shift 2
  emcmake cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$(web_prefix)" -DCMAKE_FIND_ROOT_PATH="$(web_prefix)" \
    -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" "$@"
  cmake --build "$bin" -j "$WEB_JOBS"
  cmake --install "$bin"
}

web_build_sdl2() {
  local src key
  src=$(web_fetch libsdl2) key="$src 1"
  web_built sdl2 "$key" && return
  echo "web: building SDL2 (its configure step takes minutes)"
  rm -rf "$WEB_CACHE/build/sdl2"
  web_emcmake "$src" "$WEB_CACHE/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
  web_stamp sdl2 "$key"
}

web_build_sdl2_mixer() {
  local src key
  src=$(web_fetch libsdl2-mixer) key="$src 1"
  web_built sdl2_mixer "$key" && return
  echo "web: building SDL2_mixer (WAV only)"
  rm -rf "$WEB_CACHE/build/sdl2_mixer"
  web_emcmake "$src" "$WEB_CACHE/build/sdl2_mixer" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$(web_prefix)/lib/cmake/SDL2" \
    -DCMAKE_C_FLAGS="$WEB_CFLAGS -I$(web_prefix)/include/SDL2"
  web_stamp sdl2_mixer "$key"
}

web_build_bullet() {
  local src key
  src=$(web_fetch bullet) key="$src 1"
  web_built bullet "$key" && return
  echo "web: building Bullet"
  rm -rf "$WEB_CACHE/build/bullet"
  web_emcmake "$src" "$WEB_CACHE/build/bullet" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
    -DINSTALL_CMAKE_FILES=OFF -DBULLET2_MULTITHREADING=OFF
  web_stamp bullet "$key"
}

web_build_recast() {
  local src key
  src=$(web_fetch recastnavigation sid) key="$src 1"
  web_built recast "$key" && return
  echo "web: building Recast and Detour"
  rm -rf "$WEB_CACHE/build/recast"
  web_emcmake "$src" "$WEB_CACHE/build/recast" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  web_stamp recast "$key"
}

# SQLite: the amalgamation is generated with the host's compiler and tclsh, then compiled for
# WebAssembly. No threads, no loadable extensions, no WAL (the browser file system has no
# shared memory), so the store falls back to a rollback journal.
WEB_SQLITE_FLAGS="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
-DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0"

web_build_sqlite() {
  local src key out="$WEB_CACHE/build/sqlite"
  src=$(web_fetch sqlite3) key="$src $WEB_SQLITE_FLAGS 1"
  web_built sqlite "$key" && return
  echo "web: building SQLite"
  rm -rf "$out" && mkdir -p "$out" "$(web_prefix)/include" "$(web_prefix)/lib"
  (cd "$out" && "$src/configure" --disable-tcl >/dev/null && make -j "$WEB_JOBS" sqlite3.c >/dev/null)
  # shellcheck disable=SC2086
  emcc $WEB_CFLAGS $WEB_SQLITE_FLAGS -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$(web_prefix)/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$(web_prefix)/include/"
  web_stamp sqlite "$key"
}

# Dear ImGui with its SDL2 and OpenGL ES 3 backends (WebGL 2), laid out like Debian's package:
# <imgui.h> and <backends/...> under include/imgui.
web_build_imgui() {
  local src key out="$WEB_CACHE/build/imgui" inc
  src=$(web_fetch imgui) key="$src 1"
  web_built imgui "$key" && return
  echo "web: building Dear ImGui"
  inc="$(web_prefix)/include/imgui"
  rm -rf "$out" "$inc" && mkdir -p "$out" "$inc/backends" "$(web_prefix)/lib"
  local f objs=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp \
    backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    # shellcheck disable=SC2086
    em++ $WEB_CFLAGS -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$(web_prefix)/include/SDL2" \
      -c "$src/$f" -o "$out/$(basename "$f" .cpp).o"
    objs+=("$out/$(basename "$f" .cpp).o")
  done
  emar rcs "$(web_prefix)/lib/libimgui.a" "${objs[@]}"
  cp "$src"/*.h "$inc/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
    "$src"/backends/imgui_impl_opengl3_loader.h "$inc/backends/"
  web_stamp imgui "$key"
}

# Header-only libraries: nlohmann/json, glm, fmt (used as FMT_HEADER_ONLY), stb's PNG writer.
web_build_headers() {
  local json glm fmt stb key inc="$(web_prefix)/include"
  json=$(web_fetch nlohmann-json3) glm=$(web_fetch glm) fmt=$(web_fetch fmtlib)
  stb=$(web_fetch libstb)
  key="$json $glm $fmt $stb 1"
  web_built headers "$key" && return
  echo "web: installing the header-only libraries"
  mkdir -p "$inc"
  rm -rf "$inc/nlohmann" "$inc/glm" "$inc/fmt"
  cp -r "$json/include/nlohmann" "$inc/"
  cp -r "$glm/glm" "$inc/"
  find "$inc/glm" -name CMakeLists.txt -delete
  cp -r "$fmt/include/fmt" "$inc/"
  cp "$stb/stb_image_write.h" "$inc/"
  web_stamp headers "$key"
}

web_build_libraries() {
  web_build_sdl2
  web_build_sdl2_mixer
  web_build_bullet
  web_build_recast
  web_build_sqlite
  web_build_imgui
  web_build_headers
}
