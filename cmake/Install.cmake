# What `cmake --install` (and `make install`) puts where, by GNUInstallDirs: the game in bin/, its asset tree
# in share/blockgrid/, and the desktop entry, icons, AppStream metadata, man page and licence in their places.
set(BLOCKGRID_APP_ID "org.blockgrid.Blockgrid")
# Screenshots listed in the AppStream metadata: https base URL of docs/screenshots as published (empty: none).
set(BLOCKGRID_SCREENSHOT_URL "" CACHE STRING "https URL of the folder holding the README screenshots, for AppStream")

# Writes the AppStream file to `output`, listing the pictures of docs/screenshots (what `make screenshots`
# took) under `screenshot_url` (empty: none), the home screen first as the default.
function(blockgrid_write_metainfo output screenshot_url)
  set(BLOCKGRID_METAINFO_SCREENSHOTS "")
  file(GLOB shots RELATIVE ${PROJECT_SOURCE_DIR}/docs/screenshots ${PROJECT_SOURCE_DIR}/docs/screenshots/*.png)
  list(TRANSFORM shots REPLACE "\\.png$" "")
  list(REMOVE_ITEM shots home)
  list(PREPEND shots home)
  if(screenshot_url)
    set(BLOCKGRID_METAINFO_SCREENSHOTS "  <screenshots>\n")
    foreach(shot ${shots})
      set(kind "")
      if(shot STREQUAL "home")
        set(kind " type=\"default\"")
      endif()
      string(APPEND BLOCKGRID_METAINFO_SCREENSHOTS
             "    <screenshot${kind}><image>${screenshot_url}/${shot}.png</image></screenshot>\n")
    endforeach()
    string(APPEND BLOCKGRID_METAINFO_SCREENSHOTS "  </screenshots>")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/dist/${BLOCKGRID_APP_ID}.metainfo.xml.in ${output} @ONLY)
endfunction()
set(BLOCKGRID_METAINFO ${CMAKE_BINARY_DIR}/dist/${BLOCKGRID_APP_ID}.metainfo.xml)
blockgrid_write_metainfo(${BLOCKGRID_METAINFO} "${BLOCKGRID_SCREENSHOT_URL}")
set(BLOCKGRID_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/dist/${BLOCKGRID_APP_ID}.desktop)

# The generated trees exist once the build ran; the manifests are the generator's own bookkeeping.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/blockgrid
        PATTERN ".assetgen-files" EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${BLOCKGRID_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BLOCKGRID_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/dist/blockgrid.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The toolkit font in the asset tree is a copy of DejaVu Sans; its licence travels with it.
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME DejaVu-fonts.copyright OPTIONAL)
