#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With CI=true it also builds and runs the
# tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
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
ctest --test-dir build --output-on-failure -j "$(nproc)"

if [ "${CI:-}" = "true" ]; then
    orbi_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBI_SANITIZE=ON "${werror[@]}"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
fi
