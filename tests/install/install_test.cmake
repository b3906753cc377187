# Installs the build into a fresh prefix and runs the installed program, as
# a user of `cmake --install` does; then builds the .deb with CPack, checks
# that it installs the same files, its program answering alike, and has
# lintian judge it as the archive would.
# Run with -DBUILD_DIR=, -DWORK_DIR=, -DVERSION=, -DCPACK= and, where they exist,
# -DDPKG_DEB=, -DGROFF= and -DLINTIAN=.

set(man_pages share/man/man1/tallybox.1.gz share/man/man1/tbxtool.1.gz)

function(check_installed root)
  foreach(file bin/tallybox bin/tbxtool share/tallybox/TALLYBOX.HLP ${man_pages}
          share/doc/tallybox/copyright share/doc/tallybox/changelog.gz)
    if(NOT EXISTS "${root}/${file}")
      message(FATAL_ERROR "${file} is not installed under ${root}")
    endif()
  endforeach()
  foreach(program tallybox tbxtool)
    execute_process(COMMAND "${root}/bin/${program}" --version
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n" OR NOT err STREQUAL "")
      message(FATAL_ERROR "installed ${program} --version: status ${status}, output '${out}', errors '${err}'")
    endif()
  endforeach()
  if(GROFF)
    foreach(page ${man_pages})
      execute_process(COMMAND gzip -dc "${root}/${page}" COMMAND "${GROFF}" -man -ww -z
                      ERROR_VARIABLE warnings RESULT_VARIABLE status)
      if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "${page} does not format cleanly: ${warnings}")
      endif()
    endforeach()
  endif()
  # Both pages are templates: each is filled in with the version, no
  # placeholder left.
  foreach(page ${man_pages})
    execute_process(COMMAND gzip -dc "${root}/${page}" OUTPUT_VARIABLE text)
    string(FIND "${text}" "\"tallybox ${VERSION}\"" versioned)
    if(versioned EQUAL -1 OR text MATCHES "@[A-Z_]+@")
      message(FATAL_ERROR "${page} is not filled in with the version ${VERSION}")
    endif()
  endforeach()
  execute_process(COMMAND gzip -dc "${root}/share/man/man1/tallybox.1.gz" OUTPUT_VARIABLE text)
  # Searched as plain text: the path may hold characters such as "+".
  string(FIND "${text}" "\n.BR ${help_file} .\n" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "tallybox.1 does not name the installed help file ${help_file}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with status ${status}")
endif()
set(help_file "${WORK_DIR}/prefix/share/tallybox/TALLYBOX.HLP")
check_installed("${WORK_DIR}/prefix")

if(DPKG_DEB)
  execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK_DIR}/deb" WORKING_DIRECTORY "${BUILD_DIR}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  file(GLOB packages "${WORK_DIR}/deb/*.deb")
  list(LENGTH packages count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages, status ${status}: ${out}")
  endif()
  execute_process(COMMAND "${DPKG_DEB}" -x ${packages} "${WORK_DIR}/unpacked" RESULT_VARIABLE status)
  execute_process(COMMAND "${DPKG_DEB}" -f ${packages} Package Version Depends Recommends
                  OUTPUT_VARIABLE fields)
  # The packaged programs use the system's terminfo and SQLite libraries,
  # and the labels' PDF wants its font.
  if(NOT status EQUAL 0 OR NOT fields MATCHES "Package: tallybox\nVersion: ${VERSION}\nDepends: "
     OR NOT fields MATCHES "libtinfo6" OR NOT fields MATCHES "libsqlite3"
     OR NOT fields MATCHES "\nRecommends: fonts-dejavu-core\n")
    message(FATAL_ERROR "the package cannot be unpacked or says the wrong things: ${fields}")
  endif()
  set(help_file "/usr/share/tallybox/TALLYBOX.HLP")
  check_installed("${WORK_DIR}/unpacked/usr")

  if(LINTIAN)
    # Every tag at pedantic level and above; information (I:) and the
    # overrides lintian shows as N: lines are no fault.
    execute_process(COMMAND "${LINTIAN}" --pedantic --no-tag-display-limit ${packages}
                    OUTPUT_VARIABLE report ERROR_VARIABLE err RESULT_VARIABLE status)
    string(REGEX MATCHALL "(^|\n)[EWP]: [^\n]*" faults "${report}")
    if(NOT status EQUAL 0 OR faults)
      message(FATAL_ERROR "lintian --pedantic finds fault with the package (status ${status}):\n${report}${err}")
    endif()
    message(STATUS "lintian --pedantic: no error, warning or pedantic tag")
  else()
    message(STATUS "lintian is not installed: the lintian run is skipped")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
