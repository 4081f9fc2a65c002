# Install rules: the programs to bin, the sample station lists and the demo
# capture to share/farlo, the desktop entries and icons where desktops look
# for them.
#
#   cmake --install build/release --prefix ~/.local
#
# Layout below the prefix:
#   bin/farlo, bin/ostrin, bin/farlo-cli        (those that were built)
#   libexec/farlo/farlo-cli-sdr                 (farlo-cli's software radios)
#   share/farlo/sample/ListFiles/*.lst.txt
#   share/farlo/demo/session.capture, session-xdr.txt
#   share/farlo/Maps/World.bmp                  (the map window's picture)
#   share/applications/farlo.desktop, ostrin.desktop
#   share/icons/hicolor/scalable/apps/farlo.svg, ostrin.svg
#   share/metainfo/com.quorvane.Farlo.metainfo.xml (software centres)
#   share/man/man1/farlo.1.gz, ostrin.1.gz, farlo-cli.1.gz (when scdoc is found)
#   share/bash-completion/completions/farlo-cli
#   share/doc/farlo/copyright, changelog.gz
#   share/lintian/overrides/farlo                (what the package check accepts)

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
# Not a command of its own: farlo-cli hands software-radio runs to it and
# finds it at bin/../libexec/farlo (src/cli/Companion.cpp).
if(TARGET farlo-cli-sdr)
  install(TARGETS farlo-cli-sdr RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/farlo)
endif()

install(DIRECTORY "${_farlo_data}/sample/ListFiles"
        DESTINATION "${FARLO_INSTALL_DATADIR}/sample"
        FILES_MATCHING PATTERN "*.lst.txt")
install(FILES "${_farlo_data}/demo/session.capture" "${_farlo_data}/demo/session-xdr.txt"
        DESTINATION "${FARLO_INSTALL_DATADIR}/demo")
install(FILES "${_farlo_data}/Maps/World.bmp"
        DESTINATION "${FARLO_INSTALL_DATADIR}/Maps")
install(FILES "${_farlo_data}/completion/farlo-cli.bash" RENAME farlo-cli
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The newest entry of the changelog and of the release list name the
# version being built; a release without them stops here.
file(STRINGS "${_farlo_data}/debian/changelog" _farlo_changelog_top LIMIT_COUNT 1)
if(NOT _farlo_changelog_top MATCHES "^farlo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog must start with the entry of farlo (${PROJECT_VERSION}), "
                      "not: ${_farlo_changelog_top}")
endif()
file(READ "${_farlo_data}/com.quorvane.Farlo.metainfo.xml" _farlo_metainfo)
if(NOT _farlo_metainfo MATCHES "<releases>[ \n]*<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "data/com.quorvane.Farlo.metainfo.xml: the first release must be ${PROJECT_VERSION}")
endif()

# Manual pages and the changelog are installed compressed, as Debian keeps
# them; gzip -n leaves out the time, so the same sources give the same bytes.
find_program(FARLO_GZIP gzip)
find_program(FARLO_SCDOC scdoc)
set(_farlo_doc_build "${CMAKE_BINARY_DIR}/doc")
set(_farlo_compressed "")
if(FARLO_GZIP)
  add_custom_command(OUTPUT "${_farlo_doc_build}/changelog.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_farlo_doc_build}"
    COMMAND sh -c "'${FARLO_GZIP}' -9n < '${_farlo_data}/debian/changelog' > '${_farlo_doc_build}/changelog.gz'"
    DEPENDS "${_farlo_data}/debian/changelog"
    COMMENT "Compressing the changelog" VERBATIM)
  list(APPEND _farlo_compressed "${_farlo_doc_build}/changelog.gz")
  install(FILES "${_farlo_doc_build}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/farlo")
endif()
install(FILES "${_farlo_data}/debian/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/farlo")
install(FILES "${_farlo_data}/debian/lintian-overrides" RENAME farlo
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides")

if(FARLO_SCDOC AND FARLO_GZIP)
  get_filename_component(_farlo_man_sources "${CMAKE_CURRENT_LIST_DIR}/../docs/man" ABSOLUTE)
  foreach(_program IN ITEMS farlo ostrin farlo-cli)
    if(TARGET ${_program})
      set(_page "${_farlo_doc_build}/${_program}.1.gz")
      add_custom_command(OUTPUT "${_page}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${_farlo_doc_build}"
        COMMAND sh -c "'${FARLO_SCDOC}' < '${_farlo_man_sources}/${_program}.1.scd' | '${FARLO_GZIP}' -9n > '${_page}'"
        DEPENDS "${_farlo_man_sources}/${_program}.1.scd"
        COMMENT "Manual page ${_program}(1)" VERBATIM)
      list(APPEND _farlo_compressed "${_page}")
      install(FILES "${_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
    endif()
  endforeach()
else()
  message(STATUS "scdoc not found: the manual pages are not built (apt-get install scdoc)")
endif()
if(_farlo_compressed)
  add_custom_target(farlo_docs ALL DEPENDS ${_farlo_compressed})
endif()

# The desktop entries only with the programs they start.
if(TARGET farlo)
  install(FILES "${_farlo_data}/farlo.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_farlo_data}/icons/farlo.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  install(FILES "${_farlo_data}/com.quorvane.Farlo.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()
if(TARGET ostrin)
  install(FILES "${_farlo_data}/ostrin.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_farlo_data}/icons/ostrin.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()
