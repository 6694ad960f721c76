# Read by cpack before it makes each package: a program compiled for
# another prefix would name a sample directory the package does not have.
if(NOT CPACK_MERVO_SAMPLE_DIRECTORY STREQUAL CPACK_MERVO_PACKAGE_SAMPLE_DIRECTORY)
  message(FATAL_ERROR "The packages install the samples in ${CPACK_MERVO_PACKAGE_SAMPLE_DIRECTORY}, "
    "but this build's program names ${CPACK_MERVO_SAMPLE_DIRECTORY}: configure the build with "
    "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} (scripts/build.sh does) to make them.")
endif()
