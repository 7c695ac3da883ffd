# Writes OUT, the source of replay::build_version(): the release number VERSION and, where the
# sources are a git checkout, the commit they were built from ("-modified" when they differ
# from it). The file is rewritten only when the version changes, so an unchanged build stays
# unchanged.
#   cmake -DSOURCE_DIR=<repo> -DVERSION=<x.y.z> -DOUT=<file.cpp> -P tools/build_version.cmake
cmake_minimum_required(VERSION 3.25)
set(version "${VERSION}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND commit)
    string(APPEND version "-${commit}")
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND version "-modified")
    endif()
  endif()
endif()
set(text "// Written by tools/build_version.cmake.\n#include \"game/replay/build_version.h\"\n\nnamespace replay {\n\nconst char* build_version() {\n  return \"${version}\";\n}\n\n}  // namespace replay\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
