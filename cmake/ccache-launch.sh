#!/usr/bin/env bash
# Compiler launcher of the build: runs the compile through ccache (the first argument) with the
# checkout's folder as ccache's base folder (CCACHE_BASEDIR), so that a fresh clone at any path
# hits the cache, precompiled headers included:
# - clang's precompiled header names the checkout's folder in its bytes, so after it is made this
#   writes <header>.pch.sum beside it, which ccache hashes in its place (pch_external_checksum):
#   the command line with the checkout's folder taken out and every file the header read;
# - a file compiled over the header gets the header's name (after -Xclang, which ccache leaves
#   alone) relative to the build folder. The header itself keeps its full name, so a precompiled
#   header is never taken from another checkout's build.
set -uo pipefail
base=${CCACHE_BASEDIR:-}
args=() pch=0 out='' dep='' prev=''
for arg in "$@"; do
  [ "$arg" = -emit-pch ] && pch=1
  case $prev in
    -o) out=$arg ;;
    -MF) dep=$arg ;;
  esac
  prev=$arg
done
prev=''
for arg in "$@"; do
  if ((!pch)) && [ -n "$base" ] && [ "$prev" = -Xclang ] && [[ $arg == "$base"/* ]]; then
    arg=$(realpath -m --relative-to="$PWD" "$arg")
  fi
  args+=("$arg")
  prev=$arg
done
"${args[@]}"
status=$?
((status == 0)) || exit "$status"
if ((pch)) && [ -n "$out" ] && [ -f "$dep" ]; then
  mapfile -t inputs < <(sed -e '1s/^[^:]*:[[:space:]]*//' -e 's/\\$//' "$dep" | tr -s ' \t' '\n' | sed '/^$/d')
  {
    printf '%s\n' "${@:2}" "${inputs[@]}" | sed "s|${base:-$PWD}|@|g"
    cat "${inputs[@]}"
  } | sha256sum | cut -d' ' -f1 > "$out.sum.tmp" && mv "$out.sum.tmp" "$out.sum"
fi
exit 0
