#!/bin/sh
# Rebuilds data/Maps/World.bmp from the Natural Earth outlines (public domain)
# of the npm package world-atlas. The packages go into a throw-away folder;
# nothing of them is kept. Prints the census counts the map loader checks
# (kept in src/map/WorldMap.h).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../data/Maps/World.bmp"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund world-atlas@2.0.2 topojson-client@3.1.0 >/dev/null)
mkdir -p "$(dirname "$out")"
node "$here/make-world-map.js" "$work/node_modules" "$out"
