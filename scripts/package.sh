#!/usr/bin/env bash
# Builds the Debian package of the program with CPack and prints its path:
#   ./scripts/package.sh            Release build in build-package/ (tests and benchmarks left out)
#   BUILD_DIR=build ./scripts/package.sh   packages an existing build folder as it is configured
# Install it with: sudo apt install ./build-package/ondaline-plugin-rds_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=${BUILD_DIR:-build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDALINE_TESTS=OFF -DONDALINE_BENCH=OFF
fi
if grep -q '^ONDALINE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "package.sh: $build is a sanitizer build; package a normal one" >&2
    exit 1
fi
cmake --build "$build" --target ondaline-plugin-rds ondaline-plugin-rds-service
rm -f "$build"/ondaline-plugin-rds_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/ondaline-plugin-rds_*.deb
