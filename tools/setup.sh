#!/usr/bin/env bash
# Installs the Debian packages that building and testing zelk need.
# The lists live in tools/packages/*.txt, one package per line ('#' starts a comment); a name given
# on the command line adds tools/packages/extra/<name>.txt (tools/fuzz.sh asks for "fuzz").
# Only what is missing is installed; the package index is refreshed only then.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$here"/packages/*.txt)
for extra in "$@"; do
  [ -f "$here/packages/extra/$extra.txt" ] || { echo "setup: no package list '$extra'" >&2; exit 1; }
  lists+=("$here/packages/extra/$extra.txt")
done
wanted=$(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
