#!/usr/bin/env bash
# Installs what is missing, builds, makes the data folder tree (as run.sh does), and runs every test,
# the checks of the built tree among them. With CI=true it also builds and runs the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, on the same data tree, then fuzzes
# the readers of outside input (fuzz/run.sh, in build-fuzz/).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
cd "$ROOT"
source scripts/setup.sh
orbi_install_packages

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d /tmp/orbi-runtime-XXXXXX)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

werror=()
if [ "${CI:-}" = "true" ]; then werror=(-DORBI_WERROR=ON); fi

orbi_build build "${werror[@]}"
orbi_build_data build
export ORBI_DATA_DIR="$ROOT/build/Data"
ctest --test-dir build --output-on-failure -j "$(nproc)"

if [ "${CI:-}" = "true" ]; then
    orbi_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBI_SANITIZE=ON "${werror[@]}"
    orbi_share_data build-asan build
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
    # Every reader of outside input fuzzed for a minute, all targets at once; a finding fails the run.
    fuzz/run.sh 60
fi
