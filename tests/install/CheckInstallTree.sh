#!/usr/bin/env bash
# Installs the build tree given as $1 for a user whose home is a temporary
# folder, as `bash scripts/quenlo run` does into ~/.local, and checks what a
# desktop needs of the installed tree; validates the menu entry, the file
# managers' actions and the AppStream file with the desktop's own validators
# and reads the actions back; then uninstalls and finds nothing left.
set -euo pipefail
build="$1"
source_tree="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work"
prefix="$HOME/.local"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/quenlo-rename"
caption="用 Quenlo批量重命名 重命名"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The width and height of a PNG file, from its header.
png_size() {
  local b
  read -ra b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# kind, path under the prefix, and what the kind checks.
expected=(
  "program lib/quenlo-rename/quenlo-rename"
  "link    bin/quenlo-rename ../lib/quenlo-rename/quenlo-rename"
  "entry   share/applications/quenlo-rename.desktop"
  "action  share/kio/servicemenus/quenlo-rename.desktop"
  "dde     share/deepin/dde-file-manager/oem-menuextensions/quenlo-rename.desktop"
  "nemo    share/nemo/actions/quenlo-rename.nemo_action"
  "fma     share/file-manager/actions/quenlo-rename.desktop"
  "script  share/nautilus/scripts/$caption"
  "file    share/metainfo/com.example.quenlo_rename.metainfo.xml"
  "file    share/icons/hicolor/scalable/apps/quenlo-rename.svg"
  "file    share/doc/quenlo-rename/copyright"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("png     share/icons/hicolor/${size}x${size}/apps/quenlo-rename.png ${size}x${size}")
done

# The value of key in group of a desktop-entry-like file, read as file
# managers read it.
value() {
  awk -v group="[$2]" -v key="$3" '
    /^\[/ { inside = ($0 == group); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
# desktop-file-validate's errors, less those about keys and types that the
# format of the file manager's own adds to desktop entries.
validate_except() {
  local file="$1" allowed="$2" errors
  errors="$(desktop-file-validate "$file" 2>&1 | grep -v -E "$allowed" || true)"
  [ -z "$errors" ] || fail "$file: $errors"
}

for row in "${expected[@]}"; do
  read -r kind path detail <<<"$row"
  [ "$kind" = script ] && path="share/nautilus/scripts/$caption"
  file="$prefix/$path"
  case "$kind" in
    program)
      [ -f "$file" ] && [ -x "$file" ] || fail "$path is no executable file" ;;
    link)
      [ -L "$file" ] && [ "$(readlink "$file")" = "$detail" ] || fail "$path is no link to $detail"
      [ "$(readlink -f "$file")" = "$(readlink -f "$prefix/lib/quenlo-rename/quenlo-rename")" ] ||
        fail "$path does not lead to the program" ;;
    entry | action)
      [ -f "$file" ] || { fail "$path missing"; continue; }
      # The menu entry opens files with the program; an action hands over its
      # selection, each file or folder to be renamed itself.
      exec_line="Exec=$prefix/bin/quenlo-rename %F"
      [ "$kind" = action ] && exec_line="Exec=$prefix/bin/quenlo-rename --items %F"
      grep -qxF "$exec_line" "$file" || fail "$path does not start the installed program"
      grep -qxF "Icon=quenlo-rename" "$file" || fail "$path names no icon"
      if [ "$kind" = action ]; then
        [ -x "$file" ] || fail "$path is not executable, so the file manager ignores it"
        grep -qxF "Name=用 Quenlo批量重命名 重命名" "$file" || fail "$path lacks its caption"
        grep -qxF "MimeType=all/allfiles;inode/directory;" "$file" || fail "$path is not offered for files and folders"
      else
        grep -qxF "Categories=Utility;FileTools;Qt;" "$file" || fail "$path lacks its categories"
      fi ;;
    dde)
      desktop-file-validate "$file" || fail "desktop-file-validate $path"
      [ "$(value "$file" "Desktop Entry" Name)" = "$caption" ] || fail "$path lacks its caption"
      [ "$(value "$file" "Desktop Entry" Exec)" = "$program --items %F" ] || fail "$path does not start the installed program"
      [ "$(value "$file" "Desktop Entry" X-DFM-MenuTypes)" = "SingleFile;SingleDir;MultiFileDirs;" ] ||
        fail "$path is not offered for files and folders" ;;
    nemo)
      [ "$(head -n1 "$file")" = "[Nemo Action]" ] || fail "$path is no Nemo action"
      for pair in "Name=$caption" "Exec=$program --items %F" "Selection=notnone" "Extensions=any;" "Icon-Name=quenlo-rename"; do
        [ "$(value "$file" "Nemo Action" "${pair%%=*}")" = "${pair#*=}" ] || fail "$path lacks $pair"
      done ;;
    fma)
      validate_except "$file" 'value "Action" for key "Type"|key "(Tooltip|Profiles)" in group "Desktop Entry"'
      [ "$(value "$file" "Desktop Entry" Name)" = "$caption" ] || fail "$path lacks its caption"
      profile="$(value "$file" "Desktop Entry" Profiles)"
      [ "$(value "$file" "X-Action-Profile ${profile%;}" Exec)" = "$program --items %F" ] ||
        fail "$path does not start the installed program"
      [ "$(value "$file" "X-Action-Profile ${profile%;}" MimeTypes)" = "all/all;" ] ||
        fail "$path is not offered for files and folders" ;;
    script)
      [ -f "$file" ] && [ -x "$file" ] || { fail "the GNOME Files script is no executable file"; continue; }
      sh -n "$file" || fail "the GNOME Files script is no valid shell script"
      # Run with a stand-in program, it hands the selection over as it is.
      sed "s|'$program'|printf '%s\\n'|" "$file" >"$work/script"
      [ "$(cd "$work" && sh "$work/script" "a b.txt" "it's")" = "$(printf -- '--items\na b.txt\nit'"'"'s')" ] ||
        fail "the GNOME Files script does not hand the selection over"
      rm -f "$work/script" ;;
    file)
      [ -s "$file" ] || fail "$path missing or empty" ;;
    png)
      [ -f "$file" ] && [ "$(png_size "$file")" = "$detail" ] || fail "$path is no $detail picture" ;;
  esac
done

# Nothing else is installed: uninstalling removes what the manifest lists.
installed="$(cd "$prefix" && find . -type f -o -type l | wc -l)"
[ "$installed" -eq "${#expected[@]}" ] || fail "$installed files installed, ${#expected[@]} expected"

desktop-file-validate "$prefix/share/applications/quenlo-rename.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/com.example.quenlo_rename.metainfo.xml" ||
  fail "appstreamcli validate"

# Uninstalling, as after `run`, leaves nothing of what was installed.
mkdir -p "$prefix/lib/quenlo-rename"
sort -u "$build/install_manifest.txt" >"$prefix/lib/quenlo-rename/installed-files.txt"
bash "$source_tree/scripts/quenlo" uninstall >/dev/null
left="$(cd "$HOME" && find . -type f -o -type l)"
[ -z "$left" ] || fail "left after uninstall: $left"

[ "$failures" -eq 0 ] || exit 1
echo "installed tree complete and valid"
