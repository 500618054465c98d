#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the same suite under
# AddressSanitizer, UndefinedBehaviorSanitizer and the standard library's assertions in a second
# build folder. Compiler warnings fail both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DQM_TESTS=ON -DQM_BENCH=ON -DQM_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${QM_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DQM_TESTS=ON -DQM_SANITIZE=ON -DQM_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi
