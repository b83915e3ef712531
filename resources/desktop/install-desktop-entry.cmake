# Install step: writes the desktop entry for the program installed under
# CMAKE_INSTALL_PREFIX, then updates the desktop's caches of that prefix (MIME types,
# entries by type, icons) so the desktop sees the new files at once. A staged install
# (DESTDIR, as packages are built) leaves the caches to the package's own scripts.
set(program "${CMAKE_INSTALL_PREFIX}/bin/skemio")

# TryExec is a plain string value: only its backslashes are escaped.
string(REPLACE "\\" "\\\\" SKEMIO_TRY_EXEC "${program}")
# Exec's program is a quoted argument when it holds a character reserved there, and
# the whole line is a string value again.
set(SKEMIO_EXEC "${program}")
if(program MATCHES "[^A-Za-z0-9/._+-]")
  foreach(reserved "\\" "\"" "`" "$")
    string(REPLACE "${reserved}" "\\${reserved}" SKEMIO_EXEC "${SKEMIO_EXEC}")
  endforeach()
  set(SKEMIO_EXEC "\"${SKEMIO_EXEC}\"")
  string(REPLACE "\\" "\\\\" SKEMIO_EXEC "${SKEMIO_EXEC}")
endif()
string(REPLACE "%" "%%" SKEMIO_EXEC "${SKEMIO_EXEC}")

configure_file("${SKEMIO_DESKTOP_ENTRY_TEMPLATE}" "${SKEMIO_DESKTOP_ENTRY_WORK}/skemio.desktop" @ONLY)
file(INSTALL "${SKEMIO_DESKTOP_ENTRY_WORK}/skemio.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(share "${CMAKE_INSTALL_PREFIX}/share")
find_program(update_mime_database update-mime-database)
find_program(update_desktop_database update-desktop-database)
find_program(gtk_update_icon_cache gtk-update-icon-cache)
foreach(update "update_mime_database;${share}/mime" "update_desktop_database;${share}/applications"
               "gtk_update_icon_cache;-q;-t;-f;${share}/icons/hicolor")
  list(POP_FRONT update tool)
  if(${tool})
    message(STATUS "Updating: ${${tool}} ${update}")
    execute_process(COMMAND ${${tool}} ${update} RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "${${tool}} failed (${failed}); the desktop may not see Skemio until it runs")
    endif()
  endif()
endforeach()
