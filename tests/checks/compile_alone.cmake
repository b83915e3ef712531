# Every source and header compiled on its own, for its syntax only, by the fuzz build's
# clang: each includes what it uses.
#
# The libraries and test programs build in unity batches, where a source missing an include
# still compiles while a source before it in the batch includes the header, and breaks an
# unrelated change later, when the batches shift. Here each source of a library or test
# program is a translation unit of its own, with its target's include paths, definitions and
# options, and each header is the one include of a translation unit made for it
# (<build>/alone/<path>.cpp), compiled with the flags of the target whose folder holds it.
# Nothing is linked: the launcher (syntax_only.sh) leaves an empty object, so the build reads
# a file again only when it or a header it includes changes. The target `alone` builds every
# check; a plain build leaves it out, ./test.sh --fuzz-check builds it.
#
# Two savings, each reading exactly what the file alone would read:
# - A header that its own source (same folder, same name, same target) includes before
#   anything else, with only comments above, is read first by that source's check, so it
#   gets no translation unit of its own.
# - A source or header that begins the same way with <gtest/gtest.h> reads GoogleTest's
#   headers from a precompiled header of its target: that is what its first include reads
#   anyway. Any other file reads no precompiled header, which would supply what it forgot.
#   What a file begins with is read at the configure, which ./test.sh runs every time; the
#   checks are made in a folder of their own (checks/CMakeLists.txt), so that what is set on
#   a source here touches no other target's build of it.
#
# skemio_alone(<target> [<folder>...]) registers a target: its sources, and the headers under
# each folder (relative to the source tree, subfolders included) unless a folder registered
# for another target lies deeper round them. skemio_alone_checks() then makes the checks,
# once every target's include paths and links are set, in the folder that calls it.
#
# The programs of one source each (the fuzz targets, the benchmarks, the program's entry
# point) are not registered: their one source is always compiled alone, with no precompiled
# header.

# Headers that cannot stand alone, each with its reason; nothing else is left out.
set(skemio_alone_exceptions
  # The list of user-interface texts: a body of SKEMIO_TEXT(...) rows, included where the
  # macro is defined (texts/uiTexts.h, texts/uiTexts.cpp), never as a header of its own.
  texts/uiTextList.h)

function(skemio_alone target)
  get_property(targets GLOBAL PROPERTY skemio_alone_targets)
  if(NOT target IN_LIST targets)
    set_property(GLOBAL APPEND PROPERTY skemio_alone_targets ${target})
  endif()
  foreach(folder ${ARGN})
    set_property(GLOBAL APPEND PROPERTY skemio_alone_folders ${folder})
    set_property(GLOBAL PROPERTY skemio_alone_owner_${folder} ${target})
  endforeach()
endfunction()

# The file's first include as written (<a/b.h> or "a/b.h"), when nothing but blank lines,
# // comments and #pragma once comes before it; else empty.
function(skemio_alone_first_include file result)
  file(READ ${file} head LIMIT 8192)
  set(first "")
  if(head MATCHES "^(([ \t\r]*(//[^\n]*)?\n)|([ \t]*#[ \t]*pragma[ \t]+once[ \t\r]*\n))*#[ \t]*include[ \t]*([<\"][^>\"\n]+[>\"])")
    set(first ${CMAKE_MATCH_5})
  endif()
  set(${result} "${first}" PARENT_SCOPE)
endfunction()

function(skemio_alone_checks)
  get_property(targets GLOBAL PROPERTY skemio_alone_targets)
  get_property(folders GLOBAL PROPERTY skemio_alone_folders)
  # Each header goes to the target of the deepest registered folder that holds it.
  foreach(folder ${folders})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      set(owner_folder "")
      foreach(candidate ${folders})
        string(LENGTH "${candidate}" length)
        string(LENGTH "${owner_folder}" owner_length)
        if(header MATCHES "^${candidate}/" AND length GREATER owner_length)
          set(owner_folder ${candidate})
        endif()
      endforeach()
      if(owner_folder STREQUAL folder AND NOT header IN_LIST skemio_alone_exceptions)
        get_property(owner GLOBAL PROPERTY skemio_alone_owner_${folder})
        list(APPEND headers_of_${owner} ${header})
      endif()
    endforeach()
  endforeach()

  add_custom_target(alone)
  set(all_units "")
  foreach(target ${targets})
    # Sources as the target names them, from its own folder, and what each begins with.
    get_target_property(listed ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(sources "")
    set(gtest_first "")
    set(read_first "")
    foreach(source ${listed})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
      list(APPEND sources ${source})
      skemio_alone_first_include(${source} first)
      if(first STREQUAL "<gtest/gtest.h>")
        list(APPEND gtest_first ${source})
      endif()
      list(APPEND read_first "${source}=${first}")
    endforeach()
    set(header_units "")
    foreach(header ${headers_of_${target}})
      cmake_path(REMOVE_EXTENSION header LAST_ONLY OUTPUT_VARIABLE stem)
      cmake_path(GET header FILENAME name)
      if("${CMAKE_SOURCE_DIR}/${stem}.cpp=\"${header}\"" IN_LIST read_first
         OR "${CMAKE_SOURCE_DIR}/${stem}.cpp=\"${name}\"" IN_LIST read_first)
        continue()
      endif()
      # Written only when its text changes, so that a new configure reads nothing again.
      set(unit ${CMAKE_BINARY_DIR}/alone/${header}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
      list(APPEND header_units ${unit})
      list(APPEND all_units ${unit})
      skemio_alone_first_include(${CMAKE_SOURCE_DIR}/${header} first)
      if(first STREQUAL "<gtest/gtest.h>")
        list(APPEND gtest_first ${unit})
      endif()
    endforeach()
    if(NOT sources AND NOT header_units)
      continue()
    endif()
    set(check alone_${target})
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${sources} ${header_units})
    set_target_properties(${check} PROPERTIES UNITY_BUILD OFF
                          CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/checks/syntax_only.sh)
    # The target's own settings, and through the same links what its libraries bring (their
    # include paths as system paths where they are so).
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(values ${target} ${property})
      if(values)
        set_property(TARGET ${check} APPEND PROPERTY ${property} ${values})
      endif()
    endforeach()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      target_link_libraries(${check} PRIVATE ${links})
    endif()
    # A library of headers alone has its include path in what it gives those linking it.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${check} PRIVATE ${target})
    endif()
    if(gtest_first)
      target_precompile_headers(${check} PRIVATE <gtest/gtest.h>)
      set(others ${sources} ${header_units})
      list(REMOVE_ITEM others ${gtest_first})
      if(others)
        set_source_files_properties(${others} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
    add_dependencies(alone ${check})
  endforeach()
  # The units of headers gone, or now read first by their source.
  file(GLOB_RECURSE units LIST_DIRECTORIES false ${CMAKE_BINARY_DIR}/alone/*)
  if(all_units)
    list(REMOVE_ITEM units ${all_units})
  endif()
  if(units)
    file(REMOVE ${units})
  endif()
endfunction()
