# One Qt Test executable per area: tests/<area>/tst_<area>.cpp.
#   ardvane_add_test(<area> LIBS <libs...> [SOURCES <extra...>] [DISPLAY] [TIMEOUT <s>]
#                    [LABELS <labels...>])
# DISPLAY tests run under their own Xvfb server with a 1920x1080 screen, so
# window geometry is that of the operator's station; the others render
# offscreen. Every test points the device and service addresses at loopback.
# LABELS go to ctest (-L); "threads" marks the tests that scripts/test --tsan
# runs under ThreadSanitizer.
set(ARDVANE_TEST_ENV
  "ARDVANE_SONAR_ADDR=127.0.0.1:2040"
  "ARDVANE_WINCH_ADDR=127.0.0.1:2000"
  "ARDVANE_UPLOAD_URL=http://127.0.0.1:8088/webservice/service"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/sanitizer.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
)

# For threaded tests whose links reach the GUI thread through queued signals:
# Qt copies each posted event into the GUI thread's queue under its own
# mutex, which ThreadSanitizer cannot see in Debian's uninstrumented Qt. So
# the copies that Qt's code makes (memmove and the like, called from Qt) go
# unchecked there; every access our own code makes is still checked.
set(ARDVANE_QUEUED_THREADS_ENV ${ARDVANE_TEST_ENV})
list(TRANSFORM ARDVANE_QUEUED_THREADS_ENV REPLACE "^TSAN_OPTIONS=(.*)$"
  "TSAN_OPTIONS=\\1:ignore_noninstrumented_modules=1")

function(ardvane_add_test area)
  cmake_parse_arguments(T "DISPLAY" "TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
  set(target tst_${area})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/tst_${area}.cpp ${T_SOURCES})
  target_link_libraries(${target} PRIVATE Qt5::Test ${T_LIBS})
  set(env ${ARDVANE_TEST_ENV})
  if(T_DISPLAY)
    add_test(NAME ${area}
      COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${area} COMMAND ${target})
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${area} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_LABELS)
    set_tests_properties(${area} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
