#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages of scripts/packages.txt when some
# are missing, configure and build, and make the program's folder tree (Data and its siblings) beside
# the program with the data builder.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

orbi_packages() {
    grep -v '^\s*#' "$ROOT/scripts/packages.txt" | grep -v '^\s*$'
}

orbi_install_packages() {
    orbi_install_debs
    orbi_install_locale
}

orbi_install_debs() {
    local missing=()
    local p
    for p in $(orbi_packages); do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get -o DPkg::Lock::Timeout=300 update
    $sudo apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
}

# The number tests also run under a German locale (decimal comma), to show that number texts do not
# depend on it; generate it once when it is missing. A failure only makes that test skip.
orbi_install_locale() {
    if locale -a 2>/dev/null | grep -ix 'de_DE.utf8' >/dev/null; then
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Generating the locale de_DE.UTF-8"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; its test is skipped"
}

# orbi_build DIR [cmake options...]
orbi_build() {
    local dir="$1"
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
    else
        cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)"
}

# orbi_build_data DIR: makes the program's folder tree in DIR (DIR/Data, DIR/Symbols, ...) with the
# data builder DIR/orbilithon-data, once, and again whenever the builder has changed or the tree is
# damaged: DIR/work/data.stamp holds the hash of the builder that made the tree and is written only
# once the tree is complete, and the builder's check (a few seconds) finds a missing file or a damaged
# tile archive. The builder keeps what GMT computed in DIR/work/gmt, so a rebuild does not ask GMT
# again.
orbi_build_data() {
    local dir="$1"
    local builder="$dir/orbilithon-data"
    local stamp="$dir/work/data.stamp"
    local hash
    hash="$(sha256sum "$builder" | cut -d' ' -f1)"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$hash" ] && [ -f "$dir/Data/Topo/TopoAr.bin" ]; then
        if "$builder" --check "$dir"; then
            return 0
        fi
        echo "The data folder $dir/Data is damaged; building it again"
    fi
    echo "Building the data folder $dir/Data from the public geodata"
    rm -f "$stamp"
    "$builder" "$dir"
    mkdir -p "$dir/work"
    echo "$hash" >"$stamp"
}

# orbi_share_data DIR FROM: lets the program and the tests in build folder DIR use the folder tree that
# orbi_build_data made in FROM: the folders the program reads are links to FROM's, the folders it
# writes (Maps, Utility) are DIR's own. A real folder already in DIR is left as it is.
orbi_share_data() {
    local dir="$1" from
    from="$(cd "$2" && pwd)"
    local name
    for name in Data Symbols Import Pictures Help; do
        if [ -L "$dir/$name" ] || [ ! -e "$dir/$name" ]; then
            ln -sfn "$from/$name" "$dir/$name"
        fi
    done
    mkdir -p "$dir/Maps" "$dir/Utility"
}
