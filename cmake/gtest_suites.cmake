# Read by ctest (through a test include file, see prumer_add_gtest_suites in
# tests/CMakeLists.txt): registers a GoogleTest program's tests from its own
# --gtest_list_tests, listed again whenever the program is newer than the list.
#
# Each suite is one entry that runs its cases in one process: a process per
# case cost more in start-up than the cases themselves. With
# PRUMER_CTEST_CASES=1 in the environment each case is an entry of its own
# under its gtest name, as `ctest -R Suite.Case` wants.
#
# Set by the include file: _exe _emulator _dir _list _labels _environment
# _case_timeout.

if(NOT EXISTS "${_exe}")
  # As gtest_discover_tests does: a visible failure rather than no tests.
  add_test("${_target}_NOT_BUILT" "${_exe}")
  return()
endif()

if(NOT EXISTS "${_list}" OR "${_exe}" IS_NEWER_THAN "${_list}")
  execute_process(COMMAND ${_emulator} "${_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${_dir}" TIMEOUT 300
                  OUTPUT_VARIABLE _output ERROR_VARIABLE _error RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    file(REMOVE "${_list}")
    message(FATAL_ERROR "${_exe} --gtest_list_tests failed (${_result}):\n${_output}\n${_error}")
  endif()
  # A parameter's printed value follows '#'; only the names are kept.
  string(REGEX REPLACE "  #[^\n]*" "" _output "${_output}")
  string(REGEX REPLACE "[\r]" "" _output "${_output}")
  file(WRITE "${_list}" "${_output}")
endif()

file(STRINGS "${_list}" _lines)
set(_suite "")
set(_suites "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^  ([^ ]+)$")
    if(_suite STREQUAL "")
      message(FATAL_ERROR "${_list}: a case before its suite: ${_line}")
    endif()
    math(EXPR "_count_${_suite}" "${_count_${_suite}} + 1")
    if("$ENV{PRUMER_CTEST_CASES}" STREQUAL "1")
      set(_name "${_suite}.${CMAKE_MATCH_1}")
      add_test("${_name}" ${_emulator} "${_exe}" "--gtest_filter=${_name}")
      set_tests_properties("${_name}" PROPERTIES WORKING_DIRECTORY "${_dir}" LABELS "${_labels}"
                           ENVIRONMENT "${_environment}" TIMEOUT "${_case_timeout}")
    endif()
  elseif(_line MATCHES "^([^ ]+)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set("_count_${_suite}" 0)
  elseif(NOT _line STREQUAL "" AND NOT _line MATCHES "^Running main")
    message(FATAL_ERROR "${_list}: a line that is neither a suite nor a case: ${_line}")
  endif()
endforeach()

if(NOT "$ENV{PRUMER_CTEST_CASES}" STREQUAL "1")
  foreach(_suite IN LISTS _suites)
    # A hung case still fails its suite, after the time its cases had each.
    math(EXPR _timeout "${_case_timeout} * ${_count_${_suite}}")
    if(_timeout GREATER 3600)
      set(_timeout 3600)
    endif()
    add_test("${_suite}" ${_emulator} "${_exe}" "--gtest_filter=${_suite}.*")
    set_tests_properties("${_suite}" PROPERTIES WORKING_DIRECTORY "${_dir}" LABELS "${_labels}"
                         ENVIRONMENT "${_environment}" TIMEOUT "${_timeout}")
  endforeach()
endif()
