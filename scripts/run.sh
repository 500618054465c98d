#!/usr/bin/env bash
# Builds Quillmark (installing missing Debian packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DQM_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/app/quillmark "$@"
