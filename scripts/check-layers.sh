#!/usr/bin/env bash
# Fails when a source file includes a layer above its own, or when core code includes Qt.
# Each layer may use only the layers before it (same rank: its own folder and its peers).
# Engines of the send, tool and inspect subsystems live in an `engine/` subfolder and are core code.
# Program entries (*_main.cpp) are no part of their folder's layer: they may use every layer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}
find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include' /dev/null |
  awk -v root="$root/" '
function rank(p) {
  if (p ~ /^platform\//) return 0
  if (p ~ /^framework\//) return 1
  if (p ~ /^memmap\/client\//) return 2
  if (p ~ /^memmap\/areas\//) return 3
  if (p ~ /^definitions\//) return 4
  if (p ~ /^model\//) return 5
  if (p ~ /^storage\//) return 6
  if (p ~ /^(send|tools|inspect)\/engine\//) return 7
  if (p ~ /^(app|controls)\//) return 8
  if (p ~ /^(send|inspect|dialogs|tools)\//) return 9
  return -1
}
{
  split($0, parts, ":"); file = parts[1]; num = parts[2]
  rel = substr(file, length(root) + 1); own = rank(rel)
  if (own >= 0 && rel ~ /_main\.cpp$/) own = 10
  if (own < 0) { if (!(file in unknown)) { print file ": folder is not a known layer"; unknown[file] = 1; bad = 1 } ; next }
  if (!match($0, /include[[:space:]]*["<][^">]+[">]/)) next
  inc = substr($0, RSTART, RLENGTH); sub(/include[[:space:]]*["<]/, "", inc); sub(/[">]$/, "", inc)
  if (own < 8 && (inc ~ /^Q[A-Za-z]*$/ || inc ~ /^Qt/ || inc ~ /^Q[A-Za-z]+\//)) { print file ":" num ": core code includes Qt (" inc ")"; bad = 1 }
  if (rank(inc) > own) { print file ":" num ": includes a higher layer (" inc ")"; bad = 1 }
}
END { if (bad) exit 1; print "layers: no upward include, no Qt in core code" }'
