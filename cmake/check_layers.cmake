# Refuses an include that runs against the layers of cmake/layers.cmake:
# each source folder may include its own headers and those of the folders
# listed for it there, and only the OS edge and the program's main may
# include the system's own headers. Each outside library is wrapped in one
# room, and only that room may include its headers. Test support (testing/)
# may use every folder; in src/ only tests (*_test.cpp) may include it or
# GoogleTest (fuzz/ and tools/ use it too), so production carries no test
# code. Run by the build (target check_layers) with
# -DSOURCE_DIR=... -DSTAMP=...
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(faults)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
  ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder ${source})
  set(allowed ${allowed_${folder}})
  set(test_code FALSE)
  if(folder STREQUAL "testing" OR source MATCHES "_test\\.cpp$")
    set(test_code TRUE)
  endif()
  if(source STREQUAL "run/main.cpp")
    set(allowed ${allowed_main})
  elseif(test_code AND allowed)
    list(APPEND allowed testing)
  endif()
  if(NOT allowed)
    list(APPEND faults "${source}: folder ${folder} has no place in the layers")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    set(library_header FALSE)
    foreach(library IN LISTS libraries)
      if(line MATCHES "^#include <(${${library}_headers})")
        set(library_header TRUE)
        if(NOT folder STREQUAL "${${library}_room}")
          list(APPEND faults "${source}: ${line} belongs in ${${library}_room}/, which wraps ${library}")
        endif()
      endif()
    endforeach()
    if(library_header)
      continue()
    elseif(line MATCHES "^#include <(gtest|gmock)/")
      if(NOT test_code)
        list(APPEND faults "${source}: ${line} is test code in a production folder")
      endif()
    elseif(line MATCHES "^#include \"([a-z_]+)/")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        list(APPEND faults "${source}: ${line} runs against the layers")
      endif()
    elseif(line MATCHES "^#include <(${os_headers})"
           AND NOT folder IN_LIST os_edge
           AND NOT source STREQUAL "run/main.cpp")
      list(APPEND faults "${source}: ${line} calls the OS outside its edge")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
