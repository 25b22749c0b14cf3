#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. Arguments are passed to the program
# (for example --demo).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target ondaline-plugin-rds encoder-sim
exec ./build/src/ondaline-plugin-rds "$@"
