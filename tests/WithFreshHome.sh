#!/usr/bin/env bash
# Runs a command (one test) with a home of its own: HOME, the XDG folders,
# the runtime folder (mode 0700) and the temporary folder all lie in a fresh
# folder that is removed when the command ends, whatever the caller's
# environment holds. So no test reads or writes the real user's settings
# (Qt keeps the file dialog's state in ~/.config/QtProject.conf), and no test
# sees what another one left there. A test that needs other values sets them
# itself. The session bus is looked for in the runtime folder, where there is
# none, so no test reaches the desktop session it was started from.
set -euo pipefail
home="$(mktemp -d "${TMPDIR:-/tmp}/quenlo-home-XXXXXX")"
trap 'rm -rf -- "$home"' EXIT
mkdir -m 0700 "$home/runtime" "$home/tmp"
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state"
export XDG_CACHE_HOME="$home/.cache"
export XDG_RUNTIME_DIR="$home/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/runtime/bus"
export TMPDIR="$home/tmp"
status=0
"$@" || status=$?
exit "$status"
