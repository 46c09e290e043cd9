#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs every target at once for a bounded time. Fails when any target finds an input
# that crashes, hangs or breaks a reader's promise; that input is kept in fuzz/regressions/<target>/,
# where the normal test suite replays it (tests/*/FuzzRegressionTest.cpp), and printed in hex.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
# Environment: ORBI_FUZZ_BUILD (build folder, default build-fuzz), ORBI_FUZZ_JOBS (build jobs).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

SEKUNDEN="${1:-60}"
shift || true
BUILD="${ORBI_FUZZ_BUILD:-$ROOT/build-fuzz}"
JOBS="${ORBI_FUZZ_JOBS:-$(nproc)}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBI_FUZZ=ON
else
    cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" --target fuzz_alle -j "$JOBS"

FUZZ="$BUILD/fuzz"
if [ $# -gt 0 ]; then
    ZIELE=("$@")
else
    mapfile -t ZIELE < <(grep -v '^\s*$' "$FUZZ/ziele.txt")
fi

export QT_QPA_PLATFORM=offscreen
# Leaks are left to the sanitizer build of the tests; a finding here is a crash, a hang, an
# out-of-bounds access, undefined behaviour or a broken promise.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The files the targets write, in a folder of this run (in memory where the system has /dev/shm).
if [ -w /dev/shm ]; then
    ORBI_FUZZ_TEMP="$(mktemp -d /dev/shm/orbi-fuzz-lauf-XXXXXX)"
else
    ORBI_FUZZ_TEMP="$(mktemp -d "$FUZZ/temp-XXXXXX")"
fi
export ORBI_FUZZ_TEMP
trap 'rm -rf "$ORBI_FUZZ_TEMP"' EXIT

declare -A PID
for ziel in "${ZIELE[@]}"; do
    korpus="$FUZZ/lauf/$ziel"          # what the fuzzer finds, kept between local runs
    funde="$FUZZ/funde/$ziel"           # this run's crashing inputs
    regression="$ROOT/fuzz/regressions/$ziel"
    rm -rf "$funde"
    mkdir -p "$korpus" "$funde" "$regression"
    # Seeds and the kept regression cases are read first; new inputs go to the first folder only.
    "$FUZZ/fuzz_$ziel" -max_total_time="$SEKUNDEN" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$funde/" "$korpus" "$FUZZ/korpus/$ziel" "$regression" \
        >"$FUZZ/lauf-$ziel.log" 2>&1 &
    PID[$ziel]=$!
done

fehler=0
for ziel in "${ZIELE[@]}"; do
    rc=0
    wait "${PID[$ziel]}" || rc=$?
    log="$FUZZ/lauf-$ziel.log"
    laeufe="$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    gefunden=("$FUZZ/funde/$ziel"/*)
    if [ $rc -eq 0 ] && [ ! -e "${gefunden[0]}" ]; then
        echo "fuzz $ziel: no finding in ${SEKUNDEN} s, $laeufe executions"
        continue
    fi
    fehler=1
    echo "fuzz $ziel: FINDING (exit code $rc); log: $log"
    grep -E "what\(\)|==ERROR|runtime error|ALARM|out-of-memory|^SUMMARY|^ +#([0-9]|1[0-5]) " "$log" | head -40 || true
    for f in "${gefunden[@]}"; do
        [ -e "$f" ] || continue
        ziel_datei="$ROOT/fuzz/regressions/$ziel/$(basename "$f")"
        cp "$f" "$ziel_datei"
        echo "  kept as regression case: fuzz/regressions/$ziel/$(basename "$f") ($(stat -c %s "$f") bytes)"
        if [ "$(stat -c %s "$f")" -le 8192 ]; then od -An -tx1 -v "$f" | sed 's/^/    /'; fi
    done
done

if [ $fehler -ne 0 ]; then
    echo "fuzz: findings above; commit the kept regression cases with the reader's fix"
    exit 1
fi
echo "fuzz: ${#ZIELE[@]} passed, 0 failed"
