# The floors of src/ and what each may include, so that dependencies point
# down: a folder includes only the headers named for it here (its own are
# always allowed), and the model (records/, storage/) reaches no screen,
# keyboard, session or command, not even through a header it includes.
#   cmake -DSOURCE_DIR=<src> -P include_rules.cmake

cmake_minimum_required(VERSION 3.25)

set(allowed_records "")
set(allowed_console "")
set(allowed_storage "records/" "console/failure.h" "console/file_system.h" "console/text_file.h")
set(allowed_platform "console/")
set(allowed_commands "records/" "storage/" "console/")
set(allowed_tool "records/" "storage/" "console/" "platform/" "commands/label_rows.h")
set(floors records console storage platform commands tool)
# What no header the model includes may lead to.
set(screenless records storage)
set(screen_headers "console/channel.h" "console/console.h" "console/screen_grid.h" "console/keyboard.h"
                   "console/devices.h" "commands/")

set(faults "")

# The project's own headers that file includes, as paths below src/. A
# header is named by its path below src/, so that this table sees every
# include: a name of any other form (relative to the file, "../", a header
# that is not there) is a fault of its own.
function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(FIND "${header}" ".." up)
    if(up GREATER -1 OR NOT EXISTS "${SOURCE_DIR}/${header}" OR IS_DIRECTORY "${SOURCE_DIR}/${header}")
      file(RELATIVE_PATH source "${SOURCE_DIR}" "${file}")
      set_property(GLOBAL APPEND PROPERTY unnamed_includes "${source} includes \"${header}\", not a path below src/")
    else()
      list(APPEND found "${header}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(matches header patterns out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(pattern IN LISTS patterns)
    string(FIND "${header}" "${pattern}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

foreach(floor IN LISTS floors)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${floor}/*.h" "${SOURCE_DIR}/${floor}/*.cpp")
  foreach(source IN LISTS sources)
    includes_of("${SOURCE_DIR}/${source}" headers)
    foreach(header IN LISTS headers)
      matches("${header}" "${floor}/;${allowed_${floor}}" ok)
      if(NOT ok)
        list(APPEND faults "${source} includes ${header}, which ${floor}/ may not include")
      endif()
    endforeach()
    list(FIND screenless "${floor}" model)
    if(model GREATER -1)
      # Every header reached from it, through any number of includes.
      set(reached "${headers}")
      set(todo "${headers}")
      while(todo)
        list(POP_FRONT todo next)
        includes_of("${SOURCE_DIR}/${next}" more)
        foreach(header IN LISTS more)
          if(NOT header IN_LIST reached)
            list(APPEND reached "${header}")
            list(APPEND todo "${header}")
          endif()
        endforeach()
      endwhile()
      foreach(header IN LISTS reached)
        matches("${header}" "${screen_headers}" bad)
        if(bad)
          list(APPEND faults "${source} reaches ${header} through the headers it includes")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

get_property(unnamed GLOBAL PROPERTY unnamed_includes)
list(REMOVE_DUPLICATES unnamed)
list(APPEND faults ${unnamed})

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "include rules broken:\n  ${text}")
endif()
