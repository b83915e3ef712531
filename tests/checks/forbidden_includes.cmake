# Fails when a source file under the given folders includes what it must not.
# Run as a test: cmake -DROOT=<source dir> -DFOLDERS=<a;b> [-DEXCLUDE=<a/x;b/y>]
#                      -DPATTERN=<regex of the include's target> -DWHY=<text> -P forbidden_includes.cmake
# The files are listed when the test runs, so a file added since the last configure
# is checked too. Every offending line is printed, with its file and line number.
cmake_policy(VERSION 3.25)
foreach(required ROOT FOLDERS PATTERN WHY)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "forbidden_includes.cmake needs -D${required}=...")
  endif()
endforeach()

set(offences "")
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp
       ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.mm)
  foreach(excluded ${EXCLUDE})
    list(FILTER files EXCLUDE REGEX "^${ROOT}/${excluded}/")
  endforeach()
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    if(NOT lines)
      continue()
    endif()
    # Numbered lines are needed for the message, so the file is read once more in full
    # only when one of its includes offends.
    set(hit FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*${PATTERN}")
        set(hit TRUE)
      endif()
    endforeach()
    if(NOT hit)
      continue()
    endif()
    file(STRINGS ${file} all)
    set(number 0)
    foreach(line IN LISTS all)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*${PATTERN}")
        file(RELATIVE_PATH shown ${ROOT} ${file})
        string(STRIP "${line}" line)
        string(APPEND offences "  ${shown}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "${WHY}\n${offences}")
endif()
