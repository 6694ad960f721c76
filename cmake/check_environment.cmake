# Refuses an environment variable read by a name written out in the
# program's code: each variable is read through its constant in
# base/environment.h, whose list the manual page is tested against, so a
# variable read anywhere else would go unseen there. Tests and test support
# may set and read what they like. Run by the build (target
# check_environment) with -DSOURCE_DIR=... -DSTAMP=...
cmake_minimum_required(VERSION 3.20)
set(faults)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
  ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
foreach(source IN LISTS sources)
  if(source MATCHES "^testing/" OR source MATCHES "_test\\.cpp$" OR source STREQUAL "base/environment.h")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} reads REGEX "getenv[ \t]*\\(")
  foreach(line IN LISTS reads)
    if(NOT line MATCHES "getenv[ \t]*\\([ \t]*(mervo::)?k[A-Za-z]+Variable[ \t]*\\)")
      string(STRIP "${line}" line)
      list(APPEND faults "${source}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Environment variables read by a name of their own; "
    "name each in base/environment.h and read it through that constant:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
