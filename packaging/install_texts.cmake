# Run by `cmake --install` (and by cpack): writes the manual page and the
# examples with the directories of the prefix being installed to, and
# installs them. Set by the caller: MERVO_SOURCE_DIR (packaging/),
# MERVO_WORK_DIR, MERVO_GZIP, MERVO_VERSION and the relative directories
# MERVO_BINDIR, MERVO_DATADIR, MERVO_DOCDIR, MERVO_MANDIR.
foreach(name BIN DATA DOC)
  set(path "${MERVO_${name}DIR}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  set(MERVO_${name}_PATH "${path}")
endforeach()
set(MERVO_BIN_DIR "${MERVO_BIN_PATH}")
set(MERVO_SAMPLE_DIR "${MERVO_DATA_PATH}/mervo")
set(MERVO_DOC_DIR "${MERVO_DOC_PATH}")

# A directory of its own for each install, so that installs to different
# prefixes at the same time never write over each other's texts.
string(RANDOM LENGTH 12 run)
set(work "${MERVO_WORK_DIR}/${run}")
file(MAKE_DIRECTORY "${work}/examples")

configure_file(${MERVO_SOURCE_DIR}/mervo.1.in ${work}/mervo.1 @ONLY)
# -n: no name or time stamp in the header, so the same text gives the same bytes.
execute_process(COMMAND ${MERVO_GZIP} -9nc ${work}/mervo.1
  OUTPUT_FILE ${work}/mervo.1.gz COMMAND_ERROR_IS_FATAL ANY)
set(examples "")
foreach(example mervo.crontab mervo-do.service mervo-do.timer mervo-do.path)
  configure_file(${MERVO_SOURCE_DIR}/examples/${example}.in ${work}/examples/${example} @ONLY)
  list(APPEND examples ${work}/examples/${example})
endforeach()

set(mode PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${MERVO_MANDIR}/man1" TYPE FILE ${mode} FILES ${work}/mervo.1.gz)
file(INSTALL DESTINATION "${MERVO_DOC_DIR}/examples" TYPE FILE ${mode} FILES ${examples})
file(REMOVE_RECURSE "${work}")
