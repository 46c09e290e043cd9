#!/usr/bin/env bash
# The map benchmark: maps of the real data folder beside the renderer, each computed in a process of
# its own (so that its peak memory is its own), on one thread and on every core. Prints per map the
# seconds of the whole computation and of its terrain pass (the overlays after it run on one thread),
# each on one thread and on all cores with their ratio, the tiles expanded on all cores and how many
# of them a second time, the peak memory on all cores (writing a PPM, which goes row by row), the
# seconds it took to write the picture as TIF, and the start of the picture's SHA-256, by which two
# builds on the same data folder are compared ("!" after it: the picture on all cores differs from
# the one on one thread).
#   karten-benchmark.sh [RENDERER]   (default: build/orbilithon-render)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RENDER="${1:-$ROOT/build/orbilithon-render}"
DATA="$(dirname "$RENDER")/Data"
# File names are matched without regard to case, as the program does.
finden() { find "$1" -maxdepth 1 -iname "$2" -print -quit 2>/dev/null; }
if [ -z "$(finden "$DATA/Topo" TopoArr.bin)" ] || [ -z "$(finden "$DATA/Math" WK.dat)" ]; then
    echo "karten-benchmark: no data folder at $DATA (build it with the data builder); skipped"
    exit 0
fi
export QT_QPA_PLATFORM=offscreen
WORK="$(mktemp -d /tmp/orbi-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
# Qt's run-time folder, which it would otherwise complain of on every start.
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"

# A little-endian int32 at a byte offset of a file.
int32_lesen() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
int32_schreiben() {
    local v=$3
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) \
        $((v >> 24 & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# A pre-defined extract at a multiple of its stored size and a quality (the settings record holds
# the width at byte 0, the height at 4 and the quality at 40).
vorgabe() {
    local name="$1" kategorie="$2" datei="$3" faktor="$4" qualitaet="$5" quelle
    quelle="$(finden "$(finden "$DATA/Predefined" "$kategorie")" "$datei")"
    if [ -z "$quelle" ]; then
        echo "karten-benchmark: no pre-defined extract $kategorie/$datei" >&2
        return 1
    fi
    cp "$quelle" "$WORK/$name.OBL"
    int32_schreiben "$WORK/$name.OBL" 0 $(($(int32_lesen "$quelle" 0) * faktor))
    int32_schreiben "$WORK/$name.OBL" 4 $(($(int32_lesen "$quelle" 4) * faktor))
    printf "\\x$(printf %02x "$qualitaet")" | dd of="$WORK/$name.OBL" bs=1 seek=40 conv=notrunc status=none
}

# World maps of map type 1 (terrain heights, sea depths, shading): name, width, height, projection
# (the projection dialog's rules cut the extent, and the width with it), quality.
welt() { "$RENDER" --new-world "$2" "$3" 1 "$4" "$5" "$WORK/$1.OBL" >/dev/null; }

welt plate-4000-high 4000 2000 0 2
vorgabe europe-4000-high "Continental maps" Europe.OBL 4 2
welt plate-20000-medium 20000 10000 0 1
welt plate-20000-high 20000 10000 0 2
vorgabe northpole-750-high "Pole maps" "North Pole.OBL" 1 2
welt winkel-4000-high 4000 2000 1 2
welt times-4000-high 4000 2000 2 2
welt cone-4000-high 4000 2000 3 2
welt azimuthal-4000-high 4000 2000 4 2
welt ortho-4000-high 4000 2000 5 2
# The per-pixel pass.
welt plate-4000-low 4000 2000 0 0
welt winkel-4000-low 4000 2000 1 0
welt ortho-4000-low 4000 2000 5 0
welt plate-20000-low 20000 10000 0 0

wert() { sed -n "s/^$1: \\([0-9.]*\\).*/\\1/p" <<<"$2" | head -1; }
verhaeltnis() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
printf '%-20s %-12s %21s %7s %21s %7s %10s %11s %8s  %s\n' "" "" "computation (s)" "" "terrain pass (s)" "" \
    "tiles" "" "TIF" ""
printf '%-20s %-12s %10s %10s %7s %10s %10s %7s %10s %11s %8s  %s\n' map pixels "1 thread" "all cores" ratio \
    "1 thread" "all cores" ratio "(again)" "peak memory" writing sha256
for obl in plate-4000-high europe-4000-high plate-20000-medium plate-20000-high northpole-750-high \
    winkel-4000-high times-4000-high cone-4000-high azimuthal-4000-high ortho-4000-high plate-4000-low \
    winkel-4000-low ortho-4000-low plate-20000-low; do
    eins="$("$RENDER" --threads 1 "$WORK/$obl.OBL" "$WORK/$obl.ppm")"
    hash="$(sha256sum "$WORK/$obl.ppm" | cut -c1-16)"
    alle="$("$RENDER" "$WORK/$obl.OBL" "$WORK/$obl.ppm")"
    [ "$(sha256sum "$WORK/$obl.ppm" | cut -c1-16)" = "$hash" ] || hash="$hash !"
    rm -f "$WORK/$obl.ppm"
    tif="$("$RENDER" "$WORK/$obl.OBL" "$WORK/$obl.tif")"
    rm -f "$WORK/$obl.tif"
    size="$(sed -n '1s/.*: \([0-9]* x [0-9]*\) pixels.*/\1/p' <<<"$alle" | tr -d ' ')"
    s1="$(wert computation "$eins")"
    sn="$(wert computation "$alle")"
    p1="$(wert "terrain pass" "$eins")"
    pn="$(wert "terrain pass" "$alle")"
    peak="$(sed -n 's/^peak memory: \(.*\)$/\1/p' <<<"$alle")"
    kacheln="$(sed -n 's/^tiles: \([0-9]*\) expanded, \([0-9]*\) of them again.*/\1 (\2)/p' <<<"$alle")"
    schreiben="$(wert writing "$tif")"
    printf '%-20s %-12s %10s %10s %6sx %10s %10s %6sx %10s %11s %8s  %s\n' "$obl" "$size" "$s1" "$sn" \
        "$(verhaeltnis "$s1" "$sn")" "$p1" "$pn" "$(verhaeltnis "$p1" "$pn")" "$kacheln" "$peak" "$schreiben" \
        "$hash"
done
