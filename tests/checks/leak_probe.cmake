# Runs leak_probe under LeakSanitizer with the given suppression file and checks what
# it reports, so the suppressions are shown to hide the desktop libraries' own leaks
# and none of ours.
#   cmake -DPROBE=<leak_probe> -DSUPPRESSIONS=<lsan.supp> -DMODE=leak|clean -P leak_probe.cmake
# leak: the probe leaks in a window's paint handler and in a posted call, both run by
#       the toolkit's main loop, and in a cairo PDF stream's write callback; each leak
#       must be reported with our function in its stack.
# clean: the same work leaking nothing must end with no leak reported.
# The sanitizer's options are set here, as ./test.sh --sanitize sets them, so the
# check answers the same whoever starts it.
cmake_policy(VERSION 3.25)
foreach(required PROBE SUPPRESSIONS MODE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "leak_probe.cmake needs -D${required}=...")
  endif()
endforeach()

set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=0:strict_string_checks=1:fast_unwind_on_malloc=0")
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:print_suppressions=0")
execute_process(COMMAND ${PROBE} ${MODE} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(all "${out}${err}")

if(NOT err MATCHES "leak probe: painted yes, posted call run yes, [1-9][0-9]* bytes of PDF written")
  message(FATAL_ERROR "the probe did not get as far as its callbacks (status ${status}):\n${all}")
endif()

# A leak's heading, then the frames of the stack it was allocated from.
set(leak_frames "(Direct|Indirect) leak of [^\n]*\n(    #[^\n]*\n)*")
# Suppressions and the checks below go by function names, which the sanitizer takes from
# a symbolizer of its own (clang's runtime runs llvm-symbolizer); without one every frame
# is an address.
if(all MATCHES "${leak_frames}" AND NOT all MATCHES "\n    #[0-9]+ 0x[0-9a-f]+ in ")
  message(FATAL_ERROR "the leak report names no function (status ${status}): the sanitizer found no "
                      "symbolizer (llvm-symbolizer on PATH for clang's):\n${all}")
endif()
if(MODE STREQUAL "clean")
  if(all MATCHES "${leak_frames}" OR NOT status EQUAL 0)
    message(FATAL_ERROR "a leak no suppression covers (status ${status}): a library's own cache needs "
                        "a suppression naming its allocating function, or our code leaks:\n${all}")
  endif()
  return()
endif()

set(missing "")
foreach(callback OnPaint OnPostedCall writePdfStream)
  if(NOT all MATCHES "${leak_frames}    #[^\n]* in [^\n]*${callback}[^\n]*leak_probe\\.cpp")
    list(APPEND missing ${callback})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "the leak in ${missing} was not reported: a suppression matches a frame between the "
                      "library and our code:\n${all}")
endif()
