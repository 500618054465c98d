#!/usr/bin/env bash
# Builds the harnesses with clang and fuzzes each one: bash fuzz/run.sh [seconds-per-harness] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-600}"; shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//'))
# UBSan findings must stop the run like a crash does.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
for n in "${names[@]}"; do
  corpus="fuzz/corpus-$n"; mkdir -p "$corpus" fuzz/out
  seeds="fuzz/seeds/$n"; [ -d "$seeds" ] || seeds=""
  dict=""; [ -f "fuzz/$n.dict" ] && dict="-dict=fuzz/$n.dict"
  build-fuzz/fuzz/"$n" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix=fuzz/out/"$n"- $dict "$corpus" $seeds
done
