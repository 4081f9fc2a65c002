# Install rules: the programs to bin, the sample station lists and the demo
# capture to share/farlo, the desktop entries and icons where desktops look
# for them.
#
#   cmake --install build/release --prefix ~/.local
#
# Layout below the prefix:
#   bin/farlo, bin/ostrin, bin/farlo-cli        (those that were built)
#   share/farlo/sample/ListFiles/*.lst.txt
#   share/farlo/demo/session.capture, session-xdr.txt
#   share/farlo/Maps/World.bmp                  (the map window's picture)
#   share/applications/farlo.desktop, ostrin.desktop
#   share/icons/hicolor/scalable/apps/farlo.svg, ostrin.svg

include(GNUInstallDirs)

set(FARLO_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/farlo")
get_filename_component(_farlo_data "${CMAKE_CURRENT_LIST_DIR}/../data" ABSOLUTE)

# A build without the Qt programs (FARLO_BUILD_GUI=OFF) still installs
# farlo-cli and the data.
foreach(_program IN ITEMS farlo ostrin farlo-cli)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY "${_farlo_data}/sample/ListFiles"
        DESTINATION "${FARLO_INSTALL_DATADIR}/sample"
        FILES_MATCHING PATTERN "*.lst.txt")
install(FILES "${_farlo_data}/demo/session.capture" "${_farlo_data}/demo/session-xdr.txt"
        DESTINATION "${FARLO_INSTALL_DATADIR}/demo")
install(FILES "${_farlo_data}/Maps/World.bmp"
        DESTINATION "${FARLO_INSTALL_DATADIR}/Maps")

# The desktop entries only with the programs they start.
if(TARGET farlo)
  install(FILES "${_farlo_data}/farlo.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_farlo_data}/icons/farlo.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()
if(TARGET ostrin)
  install(FILES "${_farlo_data}/ostrin.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_farlo_data}/icons/ostrin.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()
