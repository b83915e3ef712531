# Fails when a test uses the display's clipboard without holding its lock: outside the
# programs whose every test holds it, such a test belongs to a suite (its fixture) named
# ...XClipboard.
#
# It reads names, not calls. A test's text runs from its TEST line (the rest of that line
# included) to the next test. A helper is what a line at the left margin defines outside a
# test (a function, a class, a constant, a fixture alias), with the lines up to the next
# one; it uses the clipboard when its text names the clipboard or another helper that does.
# A test uses it when its text names the clipboard or such a helper, or when its fixture is
# such a helper (whatever of the fixture uses it, the constructor may). Helpers of a .cpp
# count in that file, those of a test folder's header in every file; the shared supports
# that reach the clipboard are named in `uses`. A name in a comment counts as well. Not
# seen: the program's own code reached through a call (a Copy command), and a name made
# by a macro.
#   cmake -DROOT=<tests folder> "-DWHOLE=<folders of programs holding it whole>" -P clipboard_suites.cmake
cmake_policy(VERSION 3.25)
set(uses "wxTheClipboard|ClipboardServer|HostileClipboardOwner")
set(word "[A-Za-z_][A-Za-z0-9_]*")
set(test_header "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)")

# The lines of file, one list entry each: the code's semicolons, backslashes and brackets,
# which a list reads as its own, are made harmless first.
function(read_lines file out)
  file(READ ${file} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The names a line at the left margin defines; none for a line that goes on with what is
# above it (a brace, an access label, a comment, a namespace) or that names nothing.
function(defined_names line out)
  set(names "")
  if(NOT line MATCHES "^[A-Za-z_]" OR line MATCHES "^(public|protected|private|namespace)([^A-Za-z0-9_]|$)")
    # Nothing defined.
  elseif(line MATCHES "^(class|struct|union|enum class|enum) +(${word})")
    set(names ${CMAKE_MATCH_2})
  elseif(line MATCHES "^using +(${word}) *=")
    set(names ${CMAKE_MATCH_1})
  elseif(line MATCHES "^([^(=]*[^A-Za-z0-9_:])?(${word}(::${word})*) *\\(")
    # A member defined outside its class names the class too.
    string(REPLACE "::" ";" names "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^([^(=]*[^A-Za-z0-9_:])?(${word}) *=")
    set(names ${CMAKE_MATCH_2})
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Adds to the list named out the names of the helpers in the files that use the clipboard,
# or a helper named in the list or found meanwhile.
function(clipboard_helpers files out)
  set(found ${${out}})
  set(count 0)
  foreach(file ${files})
    read_lines(${file} lines)
    set(current -1)
    foreach(line IN LISTS lines)
      if(line MATCHES "${test_header}")
        set(current -1)
      elseif(line MATCHES "^[A-Za-z_]" AND NOT line MATCHES "^(public|protected|private):")
        set(current ${count})
        math(EXPR count "${count} + 1")
        defined_names("${line}" helper_names_${current})
        set(helper_text_${current} "")
      endif()
      if(current GREATER -1)
        string(APPEND helper_text_${current} "\n${line}")
      endif()
    endforeach()
  endforeach()
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    list(JOIN found "|" alternatives)
    set(pattern "${uses}")
    if(NOT "${found}" STREQUAL "")
      set(pattern "${uses}|(^|[^A-Za-z0-9_])(${alternatives})([^A-Za-z0-9_]|$)")
    endif()
    set(helper 0)
    while(helper LESS count)
      if(NOT "${helper_names_${helper}}" STREQUAL "" AND NOT marked_${helper}
         AND helper_text_${helper} MATCHES "${pattern}")
        set(marked_${helper} TRUE)
        list(APPEND found ${helper_names_${helper}})
        set(changed TRUE)
      endif()
      math(EXPR helper "${helper} + 1")
    endwhile()
  endwhile()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.cpp)
file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/*.h)
set(shared_headers "")
foreach(header ${headers})
  if(NOT header MATCHES "^(fuzz|support)/")
    list(APPEND shared_headers ${ROOT}/${header})
  endif()
endforeach()
set(shared_names "")
clipboard_helpers("${shared_headers}" shared_names)

set(found "")
foreach(source ${sources})
  if(source MATCHES "^(fuzz|support)/")
    continue()
  endif()
  set(whole FALSE)
  foreach(folder ${WHOLE})
    if(source MATCHES "^${folder}/")
      set(whole TRUE)
    endif()
  endforeach()
  if(whole)
    continue()
  endif()
  set(names ${shared_names})
  clipboard_helpers(${ROOT}/${source} names)
  set(pattern "${uses}")
  if(NOT "${names}" STREQUAL "")
    list(JOIN names "|" alternatives)
    set(pattern "${uses}|(^|[^A-Za-z0-9_])(${alternatives})([^A-Za-z0-9_]|$)")
  endif()
  read_lines(${ROOT}/${source} lines)
  set(suite "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(rest "${line}")
    if(line MATCHES "${test_header}")
      set(macro ${CMAKE_MATCH_1})
      set(suite ${CMAKE_MATCH_2})
      set(test ${CMAKE_MATCH_3})
      set(told FALSE)
      string(LENGTH "${CMAKE_MATCH_0}" header_length)
      string(SUBSTRING "${line}" ${header_length} -1 rest)
      # A fixture that uses the clipboard does so for each of its tests.
      if(NOT macro STREQUAL "TEST" AND suite IN_LIST names)
        set(rest "${rest} ${suite}")
      endif()
    endif()
    if(suite AND NOT told AND rest MATCHES "${pattern}" AND NOT suite MATCHES "XClipboard$")
      string(APPEND found "\n  ${source}:${number}: ${suite}.${test}")
      set(told TRUE)
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These tests use the display's clipboard without its lock: name their suite (a fixture "
                      "alias will do) ...XClipboard, as tests/CMakeLists.txt says:${found}")
endif()
