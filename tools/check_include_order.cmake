# Holds the platform's folders to their dependency order:
#   cmake -DSOURCE_DIR=<repo> -DLAYERS=<build>/platform_layers.txt -P tools/check_include_order.cmake
# LAYERS is written by platform/CMakeLists.txt, one "folder: folders it links" line per library,
# in order. A platform file may include its own folder and the folders its library links,
# never a folder after it and never game/, scenes/, app/ or tests/; game/ never includes
# scenes/, app/ or tests/, and scenes/ never app/ or tests/; every platform folder has a
# library; and the README's layout table lists the same libraries, in the same order, with the
# same folders. Prints every violation and how to mend it, and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repo> -DLAYERS=<platform_layers.txt> -P check_include_order.cmake")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
if(NOT README)
  set(README ${SOURCE_DIR}/README.md)
endif()

set(problems "")
macro(problem text)
  string(APPEND problems "  ${text}\n")
endmacro()

# The order.
set(order "")
file(STRINGS ${LAYERS} layer_lines)
foreach(line ${layer_lines})
  if(line MATCHES "^([a-z_0-9]+):(.*)$")
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    list(APPEND order ${name})
    set(uses_${name} ${uses})
  endif()
endforeach()

# Every folder has a library.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/platform ${SOURCE_DIR}/platform/*)
foreach(folder ${folders})
  if(IS_DIRECTORY ${SOURCE_DIR}/platform/${folder} AND NOT folder IN_LIST order)
    problem("platform/${folder} has no library: declare it in platform/CMakeLists.txt with the folders it uses")
  endif()
endforeach()

# What each file includes.
foreach(folder ${order})
  list(FIND order ${folder} at)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/platform/${folder}/*.h
       ${SOURCE_DIR}/platform/${folder}/*.cpp)
  list(SORT files)
  foreach(f ${files})
    file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(inc ${includes})
      if(NOT inc MATCHES "\"([^\"]+)\"")
        continue()
      endif()
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "^(game|scenes|app|tests)/")
        problem("${f} includes \"${path}\": platform code never includes game code; move what it needs into platform/")
      elseif(path MATCHES "^platform/([a-z_0-9]+)/")
        set(other ${CMAKE_MATCH_1})
        if(other STREQUAL folder OR other IN_LIST uses_${folder})
          continue()
        endif()
        list(FIND order ${other} other_at)
        if(other_at LESS 0 OR other_at GREATER at)
          problem("${f} includes \"${path}\", but platform/${other} comes after platform/${folder} in the order: move the shared piece into ${folder} or below, or have ${other} hand ${folder} what it needs")
        else()
          problem("${f} includes \"${path}\", but ${folder} does not link ${other}: add ${other} to ${folder}'s USES in platform/CMakeLists.txt (and to the README's layout table)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# Above the platform: the game never includes its scenes or the program, and the scenes never
# include the program.
foreach(pair "game|scenes|app|tests" "scenes|app|tests")
  string(REPLACE "|" ";" pair "${pair}")
  list(POP_FRONT pair folder)
  list(JOIN pair "|" above)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(SORT files)
  foreach(f ${files})
    file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
    foreach(inc ${includes})
      string(REGEX MATCH "\"([^\"]+)\"" _ "${inc}")
      problem("${f} includes \"${CMAKE_MATCH_1}\": ${folder}/ never includes what is built on it; move the shared piece into ${folder}/ or below")
    endforeach()
  endforeach()
endforeach()

# The README's table: rows "| `cr_<folder>` | `<used>`, ... |".
file(STRINGS ${README} rows REGEX "^\\| *`cr_[a-z_0-9]+` *\\|")
set(listed "")
foreach(row ${rows})
  string(REGEX MATCH "^\\| *`cr_([a-z_0-9]+)` *\\|(.*)$" _ "${row}")
  set(name ${CMAKE_MATCH_1})
  set(rest "${CMAKE_MATCH_2}")
  if(NOT name IN_LIST order)
    continue()  # the game's own rows
  endif()
  list(APPEND listed ${name})
  string(REGEX MATCHALL "`[a-z_0-9]+`" named "${rest}")
  string(REPLACE "`" "" named "${named}")
  set(want ${uses_${name}})
  list(SORT named)
  list(SORT want)
  if(NOT "${named}" STREQUAL "${want}")
    string(REPLACE ";" ", " named "${named}")
    string(REPLACE ";" ", " want "${want}")
    problem("the README's row for cr_${name} names (${named}); platform/CMakeLists.txt has it use (${want})")
  endif()
endforeach()
if(NOT "${listed}" STREQUAL "${order}")
  string(REPLACE ";" ", " listed "${listed}")
  string(REPLACE ";" ", " order_text "${order}")
  problem("the README's layout table lists (${listed}); platform/CMakeLists.txt declares (${order_text}), in that order")
endif()

if(problems)
  message(FATAL_ERROR "The platform's dependency order is broken:\n${problems}")
endif()
message(STATUS "platform include order holds: ${order}")
