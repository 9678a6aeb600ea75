#!/usr/bin/env bash
# Runs a command (in CI: the test command) with a stand-in for the caller's
# home that holds saved state of its own, as a developer's home does: the
# state of Qt's file dialogs unlike what the program sets, Qt's logging
# rules, a font setting and a history of runs. Fails when the command wrote
# anything there or read any of it: the tests must neither change the home
# of whoever runs them nor depend on what it holds.
set -euo pipefail
home="$(mktemp -d "${TMPDIR:-/tmp}/quenlo-caller-home-XXXXXX")"
trap 'rm -rf -- "$home"' EXIT

mkdir -p "$home/.config/QtProject" "$home/.config/fontconfig" "$home/.local/share/quenlo-rename" "$home/.cache"
mkdir -m 0700 "$home/runtime"
cat >"$home/.config/QtProject.conf" <<'EOF'
[FileDialog]
history=file:///
lastVisited=file:///
sidebarWidth=40
viewMode=List
EOF
printf '[Rules]\n*.debug=true\n' >"$home/.config/QtProject/qtlogging.ini"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir></fontconfig>\n' "$home/fonts" >"$home/.config/fontconfig/fonts.conf"
printf '%s\r\n' "$home/.local/share/quenlo-rename/history/2020-01-01 10-00-00.txt" \
  >"$home/.local/share/quenlo-rename/his.bin"

# Every entry with its kind, mode, size and content.
mapfile -t entries < <(cd "$home" && find . | sort)
contents() { (cd "$home" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before="$(contents)"
# A read of a file, or a listing of a folder, moves its access time on when
# that time is not later than its last change (the kernel's default,
# relatime), so every access time is set far back; stat itself reads nothing.
# Where the file system records no reads at all, only writes are checked.
accessed() { (cd "$home" && stat -c '%X %n' -- "${entries[@]}"); }
(cd "$home" && touch -a -h -d @0 -- "${entries[@]}")
probe="$home/.cache"
ls "$probe" >/dev/null
[ "$(stat -c %X "$probe")" != 0 ] || echo "note: this file system records no reads; only writes to the home are checked" >&2
touch -a -d @0 "$probe"
read_before="$(accessed)"

status=0
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" "$@" || status=$?

read_after="$(accessed)"
after="$(contents)"
if [ "$read_before" != "$read_after" ]; then
  echo "FAIL: the command read the caller's home:" >&2
  diff <(echo "$read_before") <(echo "$read_after") | grep '^>' >&2 || true
  status=1
fi
if [ "$before" != "$after" ]; then
  echo "FAIL: the command changed the caller's home:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  status=1
fi
exit "$status"
