#!/usr/bin/env bash
# The map benchmark: world maps of map type 1 (terrain heights, sea depths, shading) computed from the
# real data folder beside the renderer, each in a process of its own so that its peak memory is its
# own. Prints seconds and peak memory per map.
#   karten-benchmark.sh [RENDERER]   (default: build/orbilithon-render)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RENDER="${1:-$ROOT/build/orbilithon-render}"
DATA="$(dirname "$RENDER")/Data"
# File names are matched without regard to case, as the program does.
if [ -z "$(find "$DATA/Topo" -maxdepth 1 -iname TopoArr.bin 2>/dev/null)" ] ||
    [ -z "$(find "$DATA/Math" -maxdepth 1 -iname WK.dat 2>/dev/null)" ]; then
    echo "karten-benchmark: no data folder at $DATA (build it with the data builder); skipped"
    exit 0
fi
export QT_QPA_PLATFORM=offscreen
WORK="$(mktemp -d /tmp/orbi-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# name  width height projection
cases=(
    "plate-4000   4000  2000 0"
    "winkel-4000  4000  2000 1"
    "ortho-4000   4000  2000 5"
    "plate-20000 20000 10000 0"
)
printf '%-12s %-14s %10s %12s\n' map pixels seconds "peak memory"
for c in "${cases[@]}"; do
    read -r name w h proj <<<"$c"
    "$RENDER" --new-world "$w" "$h" 1 "$proj" "$WORK/$name.OBL" >/dev/null
    out="$("$RENDER" "$WORK/$name.OBL" "$WORK/$name.ppm")"
    size="$(sed -n '1s/.*: \([0-9]* x [0-9]*\) pixels.*/\1/p' <<<"$out" | tr -d ' ')"
    secs="$(sed -n 's/^computation: \(.*\) s$/\1/p' <<<"$out")"
    peak="$(sed -n 's/^peak memory: \(.*\)$/\1/p' <<<"$out")"
    printf '%-12s %-14s %10s %12s\n' "$name" "$size" "$secs" "$peak"
    rm -f "$WORK/$name.ppm"
done
