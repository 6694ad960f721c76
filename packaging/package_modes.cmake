# Run by cpack once the files are installed in its own temporary tree and
# before it packs them: every directory of that tree gets the usual modes.
# cpack and the install make them with the bits the umask leaves, and a
# strict one (077) would give the package's directories to root alone.
file(GLOB_RECURSE mervo_package_entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(mervo_package_directories "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(entry IN LISTS mervo_package_entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND mervo_package_directories "${entry}")
  endif()
endforeach()
file(CHMOD ${mervo_package_directories} DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
