#!/usr/bin/env bash
# Builds the Debian package from the build tree given as $1, as a release is
# built, and checks its contents and its control fields.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null)
debs=("$work"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package built" >&2; exit 1; }
deb="${debs[0]}"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Lines of `dpkg-deb -c`: the mode, then the path (and a link's target) last.
contents="$(dpkg-deb -c "$deb" | awk '{ $2 = $3 = $4 = $5 = ""; print }' | tr -s ' ')"
for row in \
  "-rwxr-xr-x ./usr/lib/quenlo-rename/quenlo-rename" \
  "-rwxr-xr-x ./usr/lib/quenlo-rename/quenlo-tag-reader" \
  "lrwxrwxrwx ./usr/bin/quenlo-rename -> ../lib/quenlo-rename/quenlo-rename" \
  "-rw-r--r-- ./usr/share/applications/quenlo-rename.desktop" \
  "-rwxr-xr-x ./usr/share/kio/servicemenus/quenlo-rename.desktop" \
  "-rw-r--r-- ./usr/share/deepin/dde-file-manager/oem-menuextensions/quenlo-rename.desktop" \
  "-rw-r--r-- ./usr/share/nemo/actions/quenlo-rename.nemo_action" \
  "-rw-r--r-- ./usr/share/file-manager/actions/quenlo-rename.desktop" \
  "-rw-r--r-- ./usr/share/metainfo/com.example.quenlo_rename.metainfo.xml" \
  "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quenlo-rename.svg" \
  "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/quenlo-rename.png" \
  "-rw-r--r-- ./usr/share/doc/quenlo-rename/copyright"; do
  grep -qxF -- "$row" <<<"$contents" || fail "package lacks: $row"
done

# GNOME Files reads scripts only from the user's own folder.
grep -q nautilus <<<"$contents" && fail "the package holds a GNOME Files script"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quenlo-rename ] || fail "Package: $(field Package)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
[ "$(field Recommends)" = "fonts-noto-cjk | fonts-wqy-microhei" ] || fail "Recommends: $(field Recommends)"
# The fixed dependency and those that dpkg-shlibdeps found in the program.
depends="$(field Depends)"
for needed in qt6-translations-l10n libopencc-data rime-data-luna-pinyin rime-data-pinyin-simp rime-data-terra-pinyin \
  golang-github-mozillazg-go-pinyin-dev libopencc1.1 libqt6widgets6 libicu libc6 libexiv2 libtag1v5; do
  grep -q -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The menu entry and the actions start the program where the package puts it;
# dpkg removes them with the package.
dpkg-deb -x "$deb" "$work/root"
# The menu entry opens files with the program; the file managers' actions
# hand over their selection, each file or folder to be renamed itself.
grep -qxF "Exec=/usr/bin/quenlo-rename %F" "$work/root/usr/share/applications/quenlo-rename.desktop" ||
  fail "the packaged menu entry does not start /usr/bin/quenlo-rename"
for entry in kio/servicemenus/quenlo-rename.desktop \
  deepin/dde-file-manager/oem-menuextensions/quenlo-rename.desktop nemo/actions/quenlo-rename.nemo_action \
  file-manager/actions/quenlo-rename.desktop; do
  grep -qxF "Exec=/usr/bin/quenlo-rename --items %F" "$work/root/usr/share/$entry" ||
    fail "the packaged $entry does not start /usr/bin/quenlo-rename"
done

[ "$failures" -eq 0 ] || exit 1
echo "package complete: $(basename "$deb")"
