# Installs the man pages, run by `cmake --install` and by CPack: each is
# filled in for the prefix it is being installed under (the help file's
# path in tallybox.1), compressed as man reads them and put in man1.
# Set before it: MAN_PAGES (the sources), MAN_WORK_DIR, GZIP, MANDIR,
# DATADIR (as GNUInstallDirs gives them) and PROJECT_VERSION.

if(IS_ABSOLUTE "${DATADIR}")
  set(TALLYBOX_DATADIR "${DATADIR}")
else()
  set(TALLYBOX_DATADIR "${CMAKE_INSTALL_PREFIX}/${DATADIR}")
endif()
# One folder per destination, so that an install and a package made at
# the same time do not share files.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${MAN_WORK_DIR}/${destination}")
file(MAKE_DIRECTORY "${work}")
set(compressed "")
foreach(source IN LISTS MAN_PAGES)
  get_filename_component(page "${source}" NAME)
  string(REGEX REPLACE "\\.in$" "" page "${page}")
  configure_file("${source}" "${work}/${page}" @ONLY)
  execute_process(COMMAND "${GZIP}" -9nc "${work}/${page}" OUTPUT_FILE "${work}/${page}.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GZIP} could not compress ${work}/${page}")
  endif()
  list(APPEND compressed "${work}/${page}.gz")
endforeach()
file(INSTALL ${compressed} DESTINATION "${CMAKE_INSTALL_PREFIX}/${MANDIR}/man1")
