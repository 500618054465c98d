#!/usr/bin/env bash
# Fuzzes one already built harness: bash fuzz/go.sh <harness> <seconds> (fuzz/run.sh builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
n="$1"; secs="$2"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "fuzz/corpus-$n" fuzz/out
dict=""; [ -f "fuzz/$n.dict" ] && dict="-dict=fuzz/$n.dict"
exec build-fuzz/fuzz/"$n" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix=fuzz/out/"$n"- $dict "fuzz/corpus-$n" "fuzz/seeds/$n"
