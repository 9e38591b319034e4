# What `cmake --install` (and `make install`) puts where, by GNUInstallDirs: the game in BINDIR (bin/), its asset
# tree in DATADIR/blockgrid (share/blockgrid/), and the desktop entry, icons and AppStream metadata under
# DATAROOTDIR (share/), where desktops look for them even when DATADIR is moved (Debian's share/games), the man
# page in MANDIR and the licences in DOCDIR.
set(BLOCKGRID_APP_ID "org.blockgrid.Blockgrid")
set(BLOCKGRID_HOMEPAGE_URL "https://blockgrid.games" CACHE STRING "The game's home page, for AppStream")
# Screenshots listed in the AppStream metadata: https base URL of docs/screenshots as published (empty: none).
set(BLOCKGRID_SCREENSHOT_URL "${BLOCKGRID_HOMEPAGE_URL}/screenshots" CACHE STRING
    "https URL of the folder holding the README screenshots, for AppStream (empty: none)")

# The pictures `make screenshots` takes, in the order a software centre shows them, and their captions.
set(BLOCKGRID_SCREENSHOT_CAPTIONS
    "home|The home screen"
    "classic|A classic game"
    "survival|Survival: cleared stars buy the power to turn a piece"
    "bomb|Bomb: a cleared bomb blasts the squares around it"
    "gameover|The result of a game, with a new best score")

# Writes the AppStream file to `output`, listing the pictures of docs/screenshots under `screenshot_url`
# (empty: none): those with a caption above first and in that order (the home screen as the default), then
# any other picture there.
function(blockgrid_write_metainfo output screenshot_url)
  set(BLOCKGRID_METAINFO_SCREENSHOTS "")
  file(GLOB shots CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/docs/screenshots
       ${PROJECT_SOURCE_DIR}/docs/screenshots/*.png)
  list(TRANSFORM shots REPLACE "\\.png$" "")
  if(screenshot_url AND shots)
    set(BLOCKGRID_METAINFO_SCREENSHOTS "  <screenshots>\n")
    set(kind " type=\"default\"")
    foreach(entry ${BLOCKGRID_SCREENSHOT_CAPTIONS})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 shot)
      list(GET entry 1 caption)
      if(shot IN_LIST shots)
        list(REMOVE_ITEM shots ${shot})
        string(APPEND BLOCKGRID_METAINFO_SCREENSHOTS "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
               "      <image>${screenshot_url}/${shot}.png</image>\n    </screenshot>\n")
        set(kind "")
      endif()
    endforeach()
    foreach(shot ${shots})
      string(APPEND BLOCKGRID_METAINFO_SCREENSHOTS
             "    <screenshot${kind}><image>${screenshot_url}/${shot}.png</image></screenshot>\n")
      set(kind "")
    endforeach()
    string(APPEND BLOCKGRID_METAINFO_SCREENSHOTS "  </screenshots>")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/dist/${BLOCKGRID_APP_ID}.metainfo.xml.in ${output} @ONLY)
endfunction()
set(BLOCKGRID_METAINFO ${CMAKE_BINARY_DIR}/dist/${BLOCKGRID_APP_ID}.metainfo.xml)
blockgrid_write_metainfo(${BLOCKGRID_METAINFO} "${BLOCKGRID_SCREENSHOT_URL}")
# The desktop entry and the man page carry the version; the man page also names where the assets are installed.
set(BLOCKGRID_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/dist/${BLOCKGRID_APP_ID}.desktop)
configure_file(${PROJECT_SOURCE_DIR}/dist/${BLOCKGRID_APP_ID}.desktop.in ${BLOCKGRID_DESKTOP_ENTRY} @ONLY)
set(BLOCKGRID_MAN_PAGE ${CMAKE_BINARY_DIR}/dist/blockgrid.6)
configure_file(${PROJECT_SOURCE_DIR}/dist/blockgrid.6.in ${BLOCKGRID_MAN_PAGE} @ONLY)

# The generated trees exist once the build ran; the manifests are the generator's own bookkeeping. The toolkit
# font in the asset tree is a link to the system's DejaVu Sans, installed as a link.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/blockgrid
        PATTERN ".assetgen-files" EXCLUDE PATTERN "*.tmp" EXCLUDE)
# The bitmap fonts are baked from an OFL font, whose licence must travel with them.
install(FILES ${PROJECT_SOURCE_DIR}/tools/assetgen/fonts/OFL.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/blockgrid/fonts)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${BLOCKGRID_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${BLOCKGRID_METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${BLOCKGRID_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
