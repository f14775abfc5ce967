#!/usr/bin/env bash
# Installed size: the game binary and everything it reads at run time (assets and the generated
# sounds). When the build has install rules, `cmake --install` into a temporary prefix (stripped) and
# measure that; otherwise measure the stripped binary, the assets folder and the generated sounds
# directly, and say so. Usage: bench/install_size.sh BUILD_DIR
set -euo pipefail
build=${1:-build/dev}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
mib() { awk -v b="$1" 'BEGIN { printf "%.2f MiB", b / 1048576 }'; }
bytes() { du -sb "$@" | awk '{ s += $1 } END { print s }'; }
if grep -q 'file(INSTALL' "$build/cmake_install.cmake" "$build"/*/cmake_install.cmake 2>/dev/null; then
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  echo "installed with cmake --install --strip into a temporary prefix:"
  (cd "$prefix" && find . -type f -printf '%s %p\n' | sort -rn | head -5 | awk '{ printf "  %8d  %s\n", $1, $2 }')
  echo "installed size: $(mib "$(bytes "$prefix")")"
else
  echo "no install rules in this build: measuring the stripped binary, assets/ and the generated sounds"
  stripped=$(mktemp)
  trap 'rm -f "$stripped"' EXIT
  strip -o "$stripped" "$build/src/sparkroll"
  bin=$(bytes "$stripped") assets=$(bytes "$source_dir/assets") sounds=$(bytes "$build/generated/sounds")
  echo "  binary (stripped) $(mib "$bin") (unstripped $(mib "$(bytes "$build/src/sparkroll")"))"
  echo "  assets            $(mib "$assets")"
  echo "  generated sounds  $(mib "$sounds")"
  echo "installed size: $(mib $((bin + assets + sounds)))"
fi
