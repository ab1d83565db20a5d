#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), configures the build folder
# when it is not configured yet, then builds.
# Usage: scripts/setup.sh [build-dir] [tout|programme]
#   tout (the default): the program, the tests and the benchmarks;
#   programme: the program alone; a folder configured here leaves the tests out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
cible="${2:-tout}"

paquets=(cmake g++ make ninja-build pkg-config qt6-base-dev libsqlcipher-dev libsodium-dev libargon2-dev libssl-dev zlib1g-dev libqt6svg6 xvfb xauth
         qt6-translations-l10n breeze-icon-theme fonts-dejavu-core)

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation de : ${manquants[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# A configured folder is configured again only to take the tests in; otherwise the build itself
# runs CMake again when a CMakeLists.txt changed. A new folder uses Ninja, which finds a built
# tree up to date at once; a folder configured otherwise keeps its generator.
configure=""
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/CMakeFiles/cmake.check_cache" ]; then
  configure="oui"
fi
case "$cible" in
  programme)
    [ -z "$configure" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOFRELIS_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target cofrelis
    ;;
  tout)
    if [ -n "$configure" ]; then
      cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOFRELIS_TESTS=ON >/dev/null
    elif grep -q '^COFRELIS_TESTS:BOOL=OFF$' "$build/CMakeCache.txt"; then
      cmake -S "$here" -B "$build" -DCOFRELIS_TESTS=ON >/dev/null
    fi
    cmake --build "$build" -j"$(nproc)"
    ;;
  *)
    echo "setup.sh : cible inconnue « $cible » (tout ou programme)" >&2
    exit 2
    ;;
esac
