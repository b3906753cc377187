# Installs the build into a fresh prefix and runs the installed program, as
# a user of `cmake --install` does; then builds the .deb with CPack and
# checks that it installs the same files, its program answering alike.
# Run with -DBUILD_DIR=, -DWORK_DIR=, -DVERSION=, -DCPACK=, -DSTATIC_PROGRAM=
# (whether tallybox carries its own curses) and, where they exist,
# -DDPKG_DEB= and -DGROFF=.

function(check_installed root)
  foreach(file bin/tallybox share/tallybox/TALLYBOX.HLP share/man/man1/tallybox.1)
    if(NOT EXISTS "${root}/${file}")
      message(FATAL_ERROR "${file} is not installed under ${root}")
    endif()
  endforeach()
  execute_process(COMMAND "${root}/bin/tallybox" --version
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "tallybox ${VERSION}\n" OR NOT err STREQUAL "")
    message(FATAL_ERROR "installed --version: status ${status}, output '${out}', errors '${err}'")
  endif()
  if(GROFF)
    execute_process(COMMAND "${GROFF}" -man -ww -z "${root}/share/man/man1/tallybox.1"
                    ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "the man page does not format cleanly: ${warnings}")
    endif()
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with status ${status}")
endif()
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
  execute_process(COMMAND "${DPKG_DEB}" -f ${packages} Package Version Depends OUTPUT_VARIABLE fields)
  # A static program needs no curses library beside it, only the terminal
  # descriptions of ncurses-base, which every Debian system has; tbxtool
  # still needs SQLite's.
  if(STATIC_PROGRAM)
    set(depends "Depends: .*libsqlite3")
  else()
    set(depends "Depends: .*libncurses")
  endif()
  if(NOT status EQUAL 0 OR NOT fields MATCHES "Package: tallybox\nVersion: ${VERSION}\n${depends}"
     OR (STATIC_PROGRAM AND fields MATCHES "libncurses|libtinfo"))
    message(FATAL_ERROR "the package cannot be unpacked or says the wrong things: ${fields}")
  endif()
  check_installed("${WORK_DIR}/unpacked/usr")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
