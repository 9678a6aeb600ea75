# The Debian package, built by `cpack -G DEB` from a build tree: the same
# installed tree under /usr, with the libraries it needs found by
# dpkg-shlibdeps (TagLib's runtime, libtag1v5-vanilla, through the helper that
# reads music tags).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlo-rename)
set(CPACK_PACKAGE_VENDOR "Dalvren")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with undo (Quenlo批量重命名)")
set(CPACK_PACKAGE_DESCRIPTION
    "Collect files into a list, plan their new names with rules (numbering, replacement, prefix and suffix, letter case, new extension, a typed name, a template of music tags, dates and folder names), compare old and new names side by side, then rename them all in one run. Nothing is ever overwritten, and every run can be undone later. The interface is in Simplified Chinese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quenlo-rename.example.com/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dalvren <support@quenlo-rename.example.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Chinese texts (standard buttons, the file dialog) are loaded at
# start; the Chinese conversions read OpenCC's tables, the rime pinyin tables
# (readings, and tones) and the mainland tones of characters when first used;
# Chinese glyphs need a CJK font on a bare machine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, libopencc-data, rime-data-luna-pinyin, rime-data-pinyin-simp, rime-data-terra-pinyin, golang-github-mozillazg-go-pinyin-dev")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
