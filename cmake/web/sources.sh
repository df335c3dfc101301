# Fetches the Debian source packages of the browser build's libraries into "$WEB_CACHE/src".
# apt runs with a private sources list, lists folder and cache, so the machine's own apt
# settings and state stay as they are. Sourced by scripts/web.

web_apt() {
  apt-get -q -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$WEB_CACHE/apt/sources" \
    -o Dir::State::Lists="$WEB_CACHE/apt/lists" -o Dir::Cache="$WEB_CACHE/apt/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

# The private list: the system's Debian entries as source entries, plus the unstable suite of
# the same archive (the navigation library's tarballs of the stable suites are gone from it).
web_sources_list() {
  local dir="$WEB_CACHE/apt/sources" archive=""
  mkdir -p "$dir" "$WEB_CACHE/apt/lists/partial" "$WEB_CACHE/apt/cache/archives/partial"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$dir/debian.sources"
    archive=$(awk '/^URIs:/ { uri = $2 } /^Suites:/ && !/-security/ { print uri; exit }' \
      /etc/apt/sources.list.d/debian.sources)
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$dir/debian.list"
    archive=$(awk '$1 == "deb" && $3 !~ /-security/ { print $2; exit }' /etc/apt/sources.list)
  fi
  [ -n "$archive" ] || { echo "web: no Debian archive in the system's apt sources" >&2; return 1; }
  printf 'Types: deb-src\nURIs: %s\nSuites: sid\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$archive" >"$dir/unstable.sources"
}

# Reads the private list's package indexes once per run, and only when a package is missing.
web_apt_ready() {
  [ -n "${WEB_APT_READY:-}" ] && return
  web_sources_list
  echo "web: reading the Debian source package lists" >&2
  web_apt update >&2
  WEB_APT_READY=1
}

# web_fetch PKG [SUITE]: downloads and unpacks the source package once (of the machine's own
# release unless SUITE says otherwise); prints its folder.
web_fetch() {
  local pkg=$1 suite=${2:-$(. /etc/os-release && echo "$VERSION_CODENAME")} out="$WEB_CACHE/src/$1"
  if [ -f "$out/.unpacked" ]; then
    cat "$out/.unpacked"
    return
  fi
  web_apt_ready
  rm -rf "$out" && mkdir -p "$out/dl"
  (cd "$out/dl" && web_apt source --download-only "$pkg/$suite" >&2) || true
  local dsc tree
  dsc=$(ls "$out"/dl/*.dsc 2>/dev/null | head -1 || true)
  if [ -n "$dsc" ]; then
    (cd "$out" && dpkg-source --no-check -x "$dsc" tree >&2)
  else
    # Without its .dsc the upstream tarball is unpacked by hand.
    local orig
    orig=$(ls "$out"/dl/*.orig.tar.* 2>/dev/null | head -1 || true)
    [ -n "$orig" ] || { echo "web: could not download the $pkg source package" >&2; return 1; }
    mkdir -p "$out/tree" && tar -xf "$orig" -C "$out/tree" --strip-components=1
  fi
  tree="$out/tree"
  echo "$tree" >"$out/.unpacked"
  echo "$tree"
}
