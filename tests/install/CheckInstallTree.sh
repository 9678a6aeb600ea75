#!/usr/bin/env bash
# Installs the build tree given as $1 into a temporary prefix, as
# `bash scripts/quenlo run` does into ~/.local, and checks what a desktop
# needs of the installed tree; then validates the menu entry and the AppStream
# file with the desktop's own validators.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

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
  "program lib/quenlo-rename/quenlo-tag-reader"
  "link    bin/quenlo-rename ../lib/quenlo-rename/quenlo-rename"
  "entry   share/applications/quenlo-rename.desktop"
  "action  share/kio/servicemenus/quenlo-rename.desktop"
  "file    share/metainfo/com.example.quenlo_rename.metainfo.xml"
  "file    share/icons/hicolor/scalable/apps/quenlo-rename.svg"
  "file    share/doc/quenlo-rename/copyright"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("png     share/icons/hicolor/${size}x${size}/apps/quenlo-rename.png ${size}x${size}")
done

for row in "${expected[@]}"; do
  read -r kind path detail <<<"$row"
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
      grep -qxF "Exec=$prefix/bin/quenlo-rename %F" "$file" || fail "$path does not start the installed program"
      grep -qxF "Icon=quenlo-rename" "$file" || fail "$path names no icon"
      if [ "$kind" = action ]; then
        [ -x "$file" ] || fail "$path is not executable, so the file manager ignores it"
        grep -qxF "Name=用 Quenlo批量重命名 重命名" "$file" || fail "$path lacks its caption"
        grep -qxF "MimeType=all/allfiles;inode/directory;" "$file" || fail "$path is not offered for files and folders"
      else
        grep -qxF "Categories=Utility;FileTools;Qt;" "$file" || fail "$path lacks its categories"
      fi ;;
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

[ "$failures" -eq 0 ] || exit 1
echo "installed tree complete and valid"
