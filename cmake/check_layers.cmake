# Refuses an include that runs against the layers: each source folder may
# include its own headers and those of the folders listed for it, and only
# the OS edge (platform, terminal) and the program's main may include the
# system's own headers. Each outside library is wrapped in one room, and
# only that room may include its headers. Test support (testing/) may use
# every folder; in src/ only tests (*_test.cpp) may include it or GoogleTest
# (fuzz/ and tools/ use it too), so production carries no test code. Run by
# the build (target check_layers) with
# -DSOURCE_DIR=... -DSTAMP=...
cmake_minimum_required(VERSION 3.20)
set(allowed_base base)
set(allowed_text base text)
set(allowed_files base files)
set(allowed_platform base files platform)
set(allowed_terminal base text terminal)
set(allowed_userfile base files userfile)
set(allowed_config base text files config)
set(allowed_script_settings base text files script_settings)
set(allowed_settings base text files settings)
set(allowed_lists base text files userfile config lists)
set(allowed_history base text files userfile config lists settings history)
set(allowed_web base text files userfile config lists settings history web)
set(allowed_metrics base text files userfile config lists settings metrics)
set(allowed_run base text files userfile config script_settings lists settings history web metrics run)
# The doubles, fixtures and builders that tests, fuzz targets and tools share;
# a scratch directory on the real disk among them, hence the OS headers.
set(allowed_testing ${allowed_run} platform terminal testing)
# The program's main wires the real file system and terminal in.
set(allowed_main ${allowed_run} platform terminal)
# The POSIX headers (<csignal> and the other C++ headers stay free to all).
set(os_headers "sys/|(unistd|fcntl|termios|dirent|poll|pwd|grp|signal|mntent|langinfo|pthread|limits|stdlib|time)\\.h")

# Outside libraries: the headers of each, and the one folder that wraps it.
set(libraries curses iconv inih sqlite)
set(curses_headers "curses\\.h|ncurses|ncursesw/|term\\.h")
set(curses_room terminal)
set(iconv_headers "iconv\\.h")
set(iconv_room web)
set(inih_headers "ini\\.h|INIReader")
set(inih_room settings)
set(sqlite_headers "sqlite3")
set(sqlite_room history)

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
           AND NOT folder MATCHES "^(platform|terminal|testing)$"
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
