#!/usr/bin/env bash
# Installs what is missing, builds the program and its folder tree into build/, and starts it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
cd "$ROOT"
source scripts/setup.sh
orbi_install_packages
orbi_build build
orbi_build_data build
exec "$ROOT/build/orbilithon" "$@"
