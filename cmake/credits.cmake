# Reads the credits from src/base/credits.h, the one place that holds them,
# so that the project version, the package's maintainer field and its
# copyright file say what the program's screens say. Sets MERVO_CREDIT_<NAME>
# for each `inline constexpr std::string_view kNAME = "...";` line.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../src/base/credits.h mervo_credit_lines
  REGEX "^inline constexpr std::string_view k[A-Za-z]+ = \"[^\"]*\";$")
foreach(line IN LISTS mervo_credit_lines)
  string(REGEX REPLACE "^inline constexpr std::string_view k([A-Za-z]+) = \"([^\"]*)\";$" "\\1;\\2" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  string(TOUPPER "${name}" name)
  set(MERVO_CREDIT_${name} "${value}")
endforeach()
foreach(name PRODUCTNAME VERSIONTEXT AUTHORNAME AUTHOREMAIL COPYRIGHTYEARS)
  if(NOT DEFINED MERVO_CREDIT_${name})
    message(FATAL_ERROR "src/base/credits.h holds no line for MERVO_CREDIT_${name}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../src/base/credits.h)
