#!/bin/bash
# Builds the libraries of the browser build (SDL2 and its image, font and sound libraries, FreeType, Box2D,
# libbson, zlib) from Debian's own source packages, Debian's patches applied, with emscripten, into a prefix in
# the user's cache folder. The prefix is keyed by the source packages' versions and this script's own
# contents: a second build, or a CI run on the same machine, reuses it; it is rebuilt when it is missing
# or the key differs (a security update of a source package, for example). Prints the prefix's path.
set -euo pipefail

# Source package and the upstream version the build is made for.
PACKAGES=(
  "libsdl2 2.26.5"
  "freetype 2.12.1"
  "libsdl2-image 2.6.3"
  "libsdl2-ttf 2.20.1"
  "libsdl2-mixer 2.6.2"
  "box2d 2.4.1"
  "mongo-c-driver 1.23.1"
  "zlib 1.2.13.dfsg"
)

SUDO=$([ "$(id -u)" -eq 0 ] || echo sudo)
# emcc's optimiser needs Debian's acorn, which a node not from Debian's nodejs package does not find.
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-$(nproc)}

# The sources come from the Debian archives the machine already installs from: each of their stanzas
# (deb822 files, or one-line entries of sources.list) is copied as a deb-src one, security suite included.
add_source_entry() {
  local list=/etc/apt/sources.list.d/sparkroll-deb-src.sources
  if apt-get source --download-only --print-uris libsdl2 >/dev/null 2>&1; then
    return
  fi
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ "$file" = "$list" ] || awk -v RS= -v ORS='\n\n' \
        '/\nURIs:[^\n]*\/debian(-security)?\/?(\n|$)/ && /(^|\n)Types: deb(\n|$)/ {
           sub(/(^|\n)Types: deb(\n|$)/, "\nTypes: deb-src\n"); sub(/^\n/, ""); print }' "$file"
    done
    [ -f /etc/apt/sources.list ] && awk '$1 == "deb" && $2 ~ /\/debian(-security)?\/?$/ {
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3
      for (i = 4; i <= NF; ++i) printf " %s", $i
      printf "\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n" }' /etc/apt/sources.list
  } | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update >&2
}

# The newest version of a source package the archive offers, checked against the upstream version.
source_version() {
  local version
  version=$(apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1)
  case "${version#*:}" in
    "$2"[-+~]*) echo "$version" ;;
    *) echo "build-deps: the archive has $1 '${version:-none}', not $2" >&2; exit 1 ;;
  esac
}

fetch_sources() {
  mkdir -p "$sources"
  for entry in "${PACKAGES[@]}"; do
    set -- $entry
    local version=${versions[$1]}
    # Its progress goes to stderr: stdout is the prefix's path alone.
    [ -f "$sources/${1}_${version#*:}.dsc" ] || (cd "$sources" && apt-get source --download-only "$1=$version" >&2)
  done
}

# Unpacks one source package with Debian's patches into the work folder and prints the folder it made.
unpack() {
  local version=${versions[$1]}
  dpkg-source --no-check -x "$sources/${1}_${version#*:}.dsc" "$work/$1" >/dev/null
  echo "$work/$1"
}

build() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/configure.log" 2>&1 \
    || { tail -n 40 "$src/configure.log" >&2; exit 1; }
  emmake make -C "$src/build" -j"$jobs" >"$src/build.log" 2>&1 || { tail -n 40 "$src/build.log" >&2; exit 1; }
  make -C "$src/build" install >>"$src/build.log" 2>&1
}

add_source_entry

declare -A versions
key=""
for entry in "${PACKAGES[@]}"; do
  set -- $entry
  versions[$1]=$(source_version "$1" "$2")
  key+="$1=${versions[$1]} "
done
key+="script=$(sha256sum "$0" | cut -c1-16)"
root="${XDG_CACHE_HOME:-$HOME/.cache}/sparkroll/web-deps"
sources="$root/sources"
prefix="$root/$(printf '%s' "$key" | sha256sum | cut -c1-16)"
if [ -f "$prefix/KEY" ] && [ "$(cat "$prefix/KEY")" = "$key" ]; then
  echo "$prefix"
  exit 0
fi

fetch_sources

# Installed straight into the prefix (CMake configs of later libraries name earlier ones by path); the key
# is written last, so an interrupted build is started again from scratch.
rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$root/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$(date +%s)

build "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON
build "$(unpack freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
build "$(unpack libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF
build "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF
build "$(unpack box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
build "$(unpack mongo-c-driver)" -DBUILD_VERSION=1.23.1 -DENABLE_MONGOC=OFF -DENABLE_TESTS=OFF \
  -DENABLE_EXAMPLES=OFF -DENABLE_STATIC=ON

# zlib's own configure builds the static library alone (its CMake build adds shared libraries and
# example programs the page has no use for). Its names carry a z_ prefix, set in the zconf.h it installs,
# and its message table (which the prefix leaves out) one of its own: FreeType keeps a private copy of
# zlib's inflate under the plain names, and the page links both.
zlib=$(unpack zlib)
(cd "$zlib" && CFLAGS="-O2 -Dz_errmsg=z_zlib_errmsg" emconfigure ./configure --static --zprefix --prefix="$prefix" &&
  emmake make -j"$jobs" libz.a &&
  make install) >"$zlib/build.log" 2>&1 || { tail -n 40 "$zlib/build.log" >&2; exit 1; }

echo "$key" >"$prefix/KEY"
echo "build-deps: built in $(($(date +%s) - started)) s" >&2
echo "$prefix"
