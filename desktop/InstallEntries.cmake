# Runs at install time, after QUENLO_DESKTOP_SOURCE was set: writes the menu
# entry and the file managers' actions with the program's installed path, and
# records them in the install manifest like every other installed file.
set(QUENLO_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/quenlo-rename")
# The same path as one word of a shell command.
string(REPLACE "'" "'\\''" QUENLO_PROGRAM_SH "${QUENLO_PROGRAM}")
set(QUENLO_PROGRAM_SH "'${QUENLO_PROGRAM_SH}'")

function(quenlo_install_entry template target)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${target}")
  message(STATUS "Installing: ${target}")
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(READ "${QUENLO_DESKTOP_SOURCE}/${template}" content)
  string(CONFIGURE "${content}" content @ONLY)
  file(WRITE "${target}" "${content}")
  file(CHMOD "${target}" PERMISSIONS ${ARGN})
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${target}" PARENT_SCOPE)
endfunction()

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
quenlo_install_entry(quenlo-rename.desktop.in share/applications/quenlo-rename.desktop ${readable})
# The action "用 Quenlo批量重命名 重命名" for selected files and folders, in each
# file manager that reads actions from files, where it looks for them both
# under /usr and under ~/.local:
# Dolphin (KDE) runs actions only from service menus it may execute;
quenlo_install_entry(quenlo-rename-servicemenu.desktop.in share/kio/servicemenus/quenlo-rename.desktop ${runnable})
# dde-file-manager (Deepin, UOS);
quenlo_install_entry(quenlo-rename-dde.desktop.in
                     share/deepin/dde-file-manager/oem-menuextensions/quenlo-rename.desktop ${readable})
# Nemo (Cinnamon);
quenlo_install_entry(quenlo-rename.nemo_action.in share/nemo/actions/quenlo-rename.nemo_action ${readable})
# Caja (MATE) with caja-actions, and GNOME Files with the FileManager-Actions
# extension.
quenlo_install_entry(quenlo-rename-fma.desktop.in share/file-manager/actions/quenlo-rename.desktop ${readable})
# Plain GNOME Files runs the scripts of one folder of the user's own, so only
# an install for one user (a prefix inside the home folder) puts one there.
string(FIND "${CMAKE_INSTALL_PREFIX}/" "$ENV{HOME}/" at)
if(NOT "$ENV{HOME}" STREQUAL "" AND at EQUAL 0)
  quenlo_install_entry(quenlo-rename-nautilus-script.in "share/nautilus/scripts/用 Quenlo批量重命名 重命名" ${runnable})
endif()
