# What `cmake --install BUILD --prefix PREFIX` puts in place, and the part of
# it the panel reads at run time, laid out the same way in the build tree:
#
#   bin/                       quillonpanel, WF, qlnmsg
#   lib/quillon-panel/         libQuillonCtl.so, found by the panel's RUNPATH
#                              $ORIGIN/../lib/quillon-panel (BUILD/bin/, beside the panel, in the build tree)
#   share/quillon/Help/        the help pages and their pictures (also BUILD/share/...)
#   share/applications/        the desktop entries of the panel and of WF
#   share/metainfo/            the panel's AppStream entry
#   share/icons/hicolor/       the panel icon at each size, drawn by the skin generator
#   share/man/man1/            the manual pages of man/
#   share/doc/quillon-panel/   README.md, the simulated card's notes, an example machine key
#   etc/xdg/autostart/         the entry that starts the panel at login; /etc/xdg/autostart
#                              for the prefix /usr (below)
#   share/bash-completion/completions/qlnmsg   qlnmsg's bash completion
#
# The layout is fixed rather than taken from GNUInstallDirs: the panel finds its
# help pages (<its folder>/../share/quillon/Help/) and its card library
# (<its folder>/../lib/quillon-panel/) from where it lies.
#
# The card library is a plug-in the panel dlopen()s, not a library anyone
# links, so it lies in a folder of the package's own rather than in lib/,
# where the dynamic linker and ldconfig would take it for a shared library of
# the system (unversioned, without shlibs). The RUNPATH stays relative to the
# panel ($ORIGIN): lintian takes a RUNPATH of $ORIGIN as the package's own
# business and raises custom-library-search-path only for absolute folders
# outside /usr/lib/<package>; so the same panel finds its own library in any
# prefix of `./run install`, in the package installed under /usr, and in a
# package merely extracted into some folder, where an absolute
# /usr/lib/quillon-panel would find the system's library or none.

set(QUILLON_SHARE_DIR ${CMAKE_BINARY_DIR}/share)

# The help pages and pictures are copied into BUILD/share/quillon/Help/, so the
# help command finds them from BUILD/bin as it does from PREFIX/bin.
file(GLOB _help_files RELATIVE ${PROJECT_SOURCE_DIR}/help CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/help/*.htm ${PROJECT_SOURCE_DIR}/help/images/*.png)
set(_help_copies "")
foreach(_file IN LISTS _help_files)
  set(_copy ${QUILLON_SHARE_DIR}/quillon/Help/${_file})
  add_custom_command(OUTPUT ${_copy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/help/${_file} ${_copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/help/${_file}
    VERBATIM)
  list(APPEND _help_copies ${_copy})
endforeach()
add_custom_target(quillon_help ALL DEPENDS ${_help_copies})
add_dependencies(quillonpanel quillon_help)

# The icon theme's copies of the panel icon, at the sizes of res::kIconSizes.
set(_icon_dir ${QUILLON_SHARE_DIR}/icons/hicolor)
set(_icons "")
foreach(_size 16 32 48 64 128 256)
  list(APPEND _icons ${_icon_dir}/${_size}x${_size}/apps/quillonpanel.png)
endforeach()
add_custom_command(OUTPUT ${_icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:quillon_skingen> --icons ${_icon_dir}
  DEPENDS quillon_skingen
  COMMENT "Drawing the panel icons"
  VERBATIM)
add_custom_target(quillon_icons ALL DEPENDS ${_icons})

# What the panel needs to run from the build tree, and all that `./run` (start)
# builds: the panel with its skin, WF, qlnmsg, the card library and the help
# pages. The tests, benchmarks and the soak are left to `./run test`.
add_custom_target(quillon_runtime)
add_dependencies(quillon_runtime quillonpanel WF qlnmsg QuillonCtl quillon_help)
# Everything the install takes from the build tree: the above and the icons.
add_custom_target(quillon_installable)
add_dependencies(quillon_installable quillon_runtime quillon_icons)

set_target_properties(quillonpanel PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/quillon-panel")
install(TARGETS quillonpanel WF qlnmsg RUNTIME DESTINATION bin)
install(TARGETS QuillonCtl LIBRARY DESTINATION lib/quillon-panel)
install(FILES ${PROJECT_SOURCE_DIR}/card/qlnmsg/qlnmsg.bash-completion
  DESTINATION share/bash-completion/completions RENAME qlnmsg)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION share/quillon/Help
  FILES_MATCHING PATTERN "*.htm" PATTERN "*.png")
install(DIRECTORY ${QUILLON_SHARE_DIR}/icons DESTINATION share)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/help/machine.reg
  DESTINATION share/doc/quillon-panel)
install(FILES ${PROJECT_SOURCE_DIR}/cardsim/README.md DESTINATION share/doc/quillon-panel
  RENAME simulated-card.md)

install(FILES ${PROJECT_SOURCE_DIR}/desktop/${QUILLON_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# Whatever manual pages man/ holds, so a new page needs no rule of its own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/man/ DESTINATION share/man/man1 FILES_MATCHING PATTERN "*.1")

# quillon_install_desktop_entry(TEMPLATE FOLDER) configures TEMPLATE into
# PREFIX/FOLDER. The desktop entries name the programs by their installed
# path, so they also start from a prefix that is not on PATH; the prefix is
# the one given to `cmake --install`, known only then.
# The session reads the autostart entries from $XDG_CONFIG_DIRS/autostart,
# /etc/xdg/autostart unless the desktop says otherwise, and never from
# /usr/etc. So for the prefix /usr (the Debian package's) a FOLDER in etc/
# lies in /etc, as GNUInstallDirs puts that prefix's configuration; any
# other prefix keeps it inside (PREFIX/etc/xdg/autostart, read where
# XDG_CONFIG_DIRS holds PREFIX/etc/xdg), so an install into a folder of
# one's own writes nothing outside it.
function(quillon_install_desktop_entry template folder)
  get_filename_component(_name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" _name ${_name})
  install(CODE "
    set(QUILLON_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
    set(_entry_folder \"\${CMAKE_INSTALL_PREFIX}/${folder}\")
    if(\"${folder}\" MATCHES \"^etc/\" AND CMAKE_INSTALL_PREFIX MATCHES \"^/usr/*$\")
      set(_entry_folder \"/${folder}\")
    endif()
    set(_entry_file \"\$ENV{DESTDIR}\${_entry_folder}/${_name}\")
    message(STATUS \"Installing: \${_entry_file}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/${template}\" \"\${_entry_file}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_entry_file}\")
  ")
endfunction()
quillon_install_desktop_entry(desktop/${QUILLON_APP_ID}.desktop.in share/applications)
quillon_install_desktop_entry(desktop/${QUILLON_APP_ID}.Wirefield.desktop.in share/applications)
quillon_install_desktop_entry(desktop/autostart/${QUILLON_APP_ID}.desktop.in etc/xdg/autostart)
