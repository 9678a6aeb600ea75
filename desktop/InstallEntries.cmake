# Runs at install time, after QUENLO_DESKTOP_SOURCE was set: writes the menu
# entry and the file manager's action with the program's installed path, and
# records them in the install manifest like every other installed file.
set(QUENLO_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/quenlo-rename")

function(quenlo_install_entry template folder)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}/quenlo-rename.desktop")
  message(STATUS "Installing: ${target}")
  file(READ "${QUENLO_DESKTOP_SOURCE}/${template}" content)
  string(CONFIGURE "${content}" content @ONLY)
  file(WRITE "${target}" "${content}")
  file(CHMOD "${target}" PERMISSIONS ${ARGN})
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${target}" PARENT_SCOPE)
endfunction()

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
quenlo_install_entry(quenlo-rename.desktop.in share/applications ${readable})
# A file manager runs actions only from service menus it may execute.
quenlo_install_entry(quenlo-rename-servicemenu.desktop.in share/kio/servicemenus
                     ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
