# Run by `cmake --install` (and by cpack) twice: first, before anything is
# installed (MERVO_DIRECTORIES_STEP "note"), it notes which of the
# directories the install puts files in, and their parents, are not there
# yet; last ("mend") it gives those the usual modes. The file system makes
# a directory with the bits the installer's umask leaves, and a strict one
# (077) would shut every other user, and every user of a package, out of
# the program, its samples and its documents. Directories that were there
# before the install are left as they were. Set by the caller as for
# install_texts.cmake: MERVO_BINDIR, MERVO_DATADIR, MERVO_DOCDIR, MERVO_MANDIR.
if(MERVO_DIRECTORIES_STEP STREQUAL "note")
  set(MERVO_MADE_DIRECTORIES "")
  foreach(leaf "${MERVO_BINDIR}" "${MERVO_DATADIR}/mervo" "${MERVO_DOCDIR}/examples" "${MERVO_MANDIR}/man1")
    if(NOT IS_ABSOLUTE "${leaf}")
      set(leaf "${CMAKE_INSTALL_PREFIX}/${leaf}")
    endif()
    set(dir "$ENV{DESTDIR}${leaf}")
    while(NOT EXISTS "${dir}")
      list(APPEND MERVO_MADE_DIRECTORIES "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES MERVO_MADE_DIRECTORIES)
elseif(MERVO_DIRECTORIES_STEP STREQUAL "mend")
  if(MERVO_MADE_DIRECTORIES AND CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
    file(CHMOD ${MERVO_MADE_DIRECTORIES} DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endif()
