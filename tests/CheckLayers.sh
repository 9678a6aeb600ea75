#!/usr/bin/env bash
# Fails when an include runs against the layers: core never includes a Qt
# header, a dialog or the window; dialogs never include the window; and inside
# core each room includes only the rooms below it. Usage: CheckLayers.sh ROOT
set -euo pipefail
cd "$1"

# The rooms of core/ and the rooms each may include, lowest first.
declare -A below=(
  [util]=""
  [text]="util"
  [fs]="util text"
  [list]="util text fs"
  [chinese]="util text fs"
  [media]="util text fs list chinese"
  [history]="util text fs list"
  [rules]="util text fs list chinese media"
  [run]="util text fs list history"
  [presets]="util text fs list chinese media rules"
)

failures=0
fail() { echo "$1" >&2; failures=$((failures + 1)); }

for folder in core/*/; do
  room="$(basename "$folder")"
  [[ -v "below[$room]" ]] || fail "core/$room/: a room the layers do not know; add it to $0"
done

while IFS=: read -r file _ include; do
  target="$(sed -E 's/^#include ["<]([^">]+)[">].*/\1/' <<<"$include")"
  case "$file" in
    core/*)
      room="$(cut -d/ -f2 <<<"$file")"
      case "$target" in
        Q*) fail "$file: includes the Qt header $target" ;;
        dialogs/* | app/*) fail "$file: includes $target from a layer above core" ;;
        core/*)
          other="$(cut -d/ -f2 <<<"$target")"
          [ "$other" = "$room" ] || [[ " ${below[$room]:-} " == *" $other "* ]] ||
            fail "$file: core/$room may not include $target"
          ;;
      esac
      ;;
    dialogs/*)
      case "$target" in app/*) fail "$file: a dialog includes the window's $target" ;; esac
      ;;
  esac
  # Headers private to a room stay in it.
  case "$target" in
    core/fs/SystemCall.h) [[ "$file" == core/fs/* ]] || fail "$file: includes core/fs's own $target" ;;
    core/chinese/PinyinDictionaryImpl.h) [[ "$file" == core/chinese/* ]] || fail "$file: includes core/chinese's own $target" ;;
  esac
done < <(grep -rHn --include='*.h' --include='*.cpp' --include='*.inl' -E '^#include [<"]' core dialogs)

if ((failures > 0)); then
  echo "$failures include(s) against the layers" >&2
  exit 1
fi
echo "the layers hold"
