# The Debian package: `cpack -G DEB` in a Release build directory writes
# farlo_<version>_<arch>.deb with everything `cmake --install` puts in place
# below /usr (scripts/package.sh does both from a clean build directory).
#
# The libraries the programs link are found by dpkg-shlibdeps. Two things are
# loaded at run time and so stay hidden from it: libcrypto, which farlo and
# farlo-cli open by its soname for a tuner server's login, and Qt's platform
# plugins, without which the windows cannot open. Both are named here.

if(NOT UNIX OR APPLE)
  return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "farlo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Directories 0755 whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Whoever builds a package for others to install puts their own address here.
set(FARLO_PACKAGE_MAINTAINER "Farlo developers <farlo@quorvane.invalid>" CACHE STRING
    "Maintainer field of the Debian package: name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FARLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RDS monitor and station identifier for FM DX listening")
# The extended description; CPack puts the summary above it as the first
# line, indents it and turns an empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Farlo is for FM DX listeners: people who tune an FM receiver to distant
stations and want to know which transmitter they are hearing. It decodes
the RDS data of the received station (PI, PS, radiotext, alternative
frequencies, clock time and more) from a demodulator on a serial port, an
XDR receiver, a software radio's decoder or a recording, identifies the
transmitter in the listener's own station lists, and shows its country,
distance, bearing and local time.

It keeps a station log per day, screen dumps of receptions, notes per
station and the history of the PS and radiotext, and marks stations and
heard locator squares on a world map. Ostrin picks the serial port Farlo
listens on; farlo-cli decodes recordings and works with station lists and
logs from the command line. Sample station lists and a recorded session
come with it: the menu entry Farlo Demo shows Farlo at work without a
receiver.")

set(_farlo_depends "")
# The package that holds the libcrypto farlo opens (libssl3 on Debian 12).
set(_farlo_crypto_package "libssl3")
if(OPENSSL_CRYPTO_LIBRARY)
  file(REAL_PATH "${OPENSSL_CRYPTO_LIBRARY}" _farlo_crypto_file)
  find_program(FARLO_DPKG_QUERY dpkg-query)
  if(FARLO_DPKG_QUERY)
    execute_process(COMMAND "${FARLO_DPKG_QUERY}" -S "${_farlo_crypto_file}"
                    OUTPUT_VARIABLE _farlo_owner RESULT_VARIABLE _farlo_query_result ERROR_QUIET)
    # "libssl3:amd64: /usr/lib/x86_64-linux-gnu/libcrypto.so.3"
    if(_farlo_query_result EQUAL 0 AND _farlo_owner MATCHES "^([a-z0-9.+-]+)[:,]")
      set(_farlo_crypto_package "${CMAKE_MATCH_1}")
    endif()
  endif()
endif()
list(APPEND _farlo_depends "${_farlo_crypto_package}")
if(TARGET farlo OR TARGET ostrin)
  list(APPEND _farlo_depends "qt6-qpa-plugins")
endif()
list(JOIN _farlo_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
