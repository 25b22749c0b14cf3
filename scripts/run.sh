#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. Arguments are passed to the program; --demo
# instead starts it on a demo configuration with the built-in simulated encoder (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --demo ]; then exec ./scripts/demo.sh; fi

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target ondaline-plugin-rds encoder-sim
exec ./build/src/ondaline-plugin-rds "$@"
