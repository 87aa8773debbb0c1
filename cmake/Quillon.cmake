# Helpers that keep the layering of the subsystem folders honest.
#
# quillon_model_library(name SOURCES... LINKS...): rules, tables and file
#   formats. Links Qt Core and Gui at most, directly or through other
#   libraries (quillon_check_model_libraries); a QtWidgets include fails to build.
# quillon_window_library(name SOURCES... LINKS...): the windows of a subsystem.
# quillon_test(name SOURCES... LINKS... LABELS... [ARGS...] [TIMEOUT s]): one
#   Qt Test executable run by ctest offscreen with its own HOME, XDG folders
#   and machine-key file; ARGS are passed to the program.
# quillon_test_run(name PROGRAM target | COMMAND command..., LABELS... [ARGS...]
#   [TIMEOUT s]): one more ctest run, in the same sandbox, of a program built
#   elsewhere (the same test under other settings) or of a command.
# Every test carries LABELS (tests/README.md): at least one of unit, widget,
#   x11, wayland, e2e, soak, and slow when it takes more than a few seconds.
#   quillon_check_tests() fails the configuration on a test added without them.

# QUILLON_SANITIZE: every target built with AddressSanitizer and
#   UndefinedBehaviorSanitizer (clang); an undefined-behaviour report ends the
#   program, so a test that meets one fails.

option(QUILLON_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUILLON_SANITIZE)
  set(QUILLON_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${QUILLON_SANITIZE_FLAGS})
  add_link_options(${QUILLON_SANITIZE_FLAGS})
endif()

set(QUILLON_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)

function(quillon_model_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY QUILLON_MODEL_LIBRARIES ${name})
endfunction()

function(quillon_window_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} Qt6::Widgets)
  set_property(GLOBAL APPEND PROPERTY QUILLON_WINDOW_LIBRARIES ${name})
endfunction()

# _quillon_find_widgets(target chain): sets _quillon_widgets_chain in the
# caller to the links from target to a window library or Qt Widgets, if any;
# _quillon_seen holds the targets already walked.
function(_quillon_find_widgets target chain)
  get_property(_windows GLOBAL PROPERTY QUILLON_WINDOW_LIBRARIES)
  get_target_property(_aliased ${target} ALIASED_TARGET)
  if(_aliased)
    set(target ${_aliased})
  endif()
  get_target_property(_imported ${target} IMPORTED)
  set(_links)
  if(NOT _imported)
    get_target_property(_direct ${target} LINK_LIBRARIES)
    if(_direct)
      list(APPEND _links ${_direct})
    endif()
  endif()
  get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
  if(_interface)
    list(APPEND _links ${_interface})
  endif()
  list(REMOVE_DUPLICATES _links)
  foreach(_link IN LISTS _links)
    # A private link of a static library reaches its users as $<LINK_ONLY:...>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
    set(_path "${chain} -> ${_link}")
    if(_link MATCHES "Widgets" OR _link IN_LIST _windows)
      set(_quillon_widgets_chain "${_path}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${_link} AND NOT _link IN_LIST _quillon_seen)
      list(APPEND _quillon_seen ${_link})
      _quillon_find_widgets(${_link} "${_path}")
      if(_quillon_widgets_chain)
        set(_quillon_widgets_chain "${_quillon_widgets_chain}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  # What this walk saw need not be walked again by the caller's.
  set(_quillon_seen ${_quillon_seen} PARENT_SCOPE)
endfunction()

# Called once every library exists: a model library reaches neither a window
# library nor Qt Widgets, however many libraries lie between.
function(quillon_check_model_libraries)
  get_property(_models GLOBAL PROPERTY QUILLON_MODEL_LIBRARIES)
  foreach(_model IN LISTS _models)
    set(_quillon_seen)
    set(_quillon_widgets_chain)
    _quillon_find_widgets(${_model} ${_model})
    if(_quillon_widgets_chain)
      message(FATAL_ERROR "${_model} is a model library and must not reach widgets: ${_quillon_widgets_chain}")
    endif()
  endforeach()
endfunction()

set(QUILLON_TEST_KINDS unit widget x11 wayland e2e soak)

function(quillon_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;ARGS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Test quillon_test_support)
  quillon_test_run(${name} PROGRAM ${name} ARGS ${ARG_ARGS} TIMEOUT "${ARG_TIMEOUT}" LABELS ${ARG_LABELS})
endfunction()

function(quillon_test_run name)
  cmake_parse_arguments(ARG "" "PROGRAM;TIMEOUT" "COMMAND;ARGS;LABELS" ${ARGN})
  string(REPLACE ";" "|" _kinds_regex "${QUILLON_TEST_KINDS}")
  set(_kinds ${ARG_LABELS})
  list(FILTER _kinds INCLUDE REGEX "^(${_kinds_regex})$")
  if(NOT _kinds)
    message(FATAL_ERROR "test ${name} needs LABELS with one of ${QUILLON_TEST_KINDS}")
  endif()
  set(_unknown ${ARG_LABELS})
  list(FILTER _unknown EXCLUDE REGEX "^(${_kinds_regex}|slow)$")
  if(_unknown)
    message(FATAL_ERROR "test ${name} has unknown LABELS ${_unknown}")
  endif()
  if(ARG_PROGRAM)
    set(ARG_COMMAND $<TARGET_FILE:${ARG_PROGRAM}>)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/sandbox ${CMAKE_BINARY_DIR} ${ARG_COMMAND} ${ARG_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
  set_property(GLOBAL APPEND PROPERTY QUILLON_LABELED_TESTS ${name})
endfunction()

# _quillon_unlabeled_tests(dir): appends to _unlabeled in the caller every
# test of dir and the folders below it that did not come through quillon_test.
function(_quillon_unlabeled_tests dir)
  get_property(_labeled GLOBAL PROPERTY QUILLON_LABELED_TESTS)
  get_property(_tests DIRECTORY ${dir} PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    if(NOT _test IN_LIST _labeled)
      list(APPEND _unlabeled "${_test} (${dir})")
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    _quillon_unlabeled_tests(${_subdir})
  endforeach()
  set(_unlabeled ${_unlabeled} PARENT_SCOPE)
endfunction()

# Called once every test exists: a test added with a bare add_test() has no
# labels, so ./run test --quick and ctest -L would miss it.
function(quillon_check_tests)
  set(_unlabeled)
  _quillon_unlabeled_tests(${PROJECT_SOURCE_DIR})
  if(_unlabeled)
    message(FATAL_ERROR "tests without LABELS (add them with quillon_test or quillon_test_run): ${_unlabeled}")
  endif()
endfunction()
