# Helpers that keep the layering of the subsystem folders honest.
#
# quillon_model_library(name SOURCES... LINKS...): rules, tables and file
#   formats. Links Qt Core and Gui at most; a QtWidgets include fails to build.
# quillon_window_library(name SOURCES... LINKS...): the windows of a subsystem.
# quillon_test(name SOURCES... LINKS...): one Qt Test executable run by ctest
#   offscreen with its own HOME, XDG folders and machine-key file; ARGS are
#   passed to the program.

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
  # A model library never sees the widget headers.
  get_target_property(_links ${name} LINK_LIBRARIES)
  foreach(_l IN LISTS _links)
    if(_l MATCHES "Widgets")
      message(FATAL_ERROR "${name} is a model library and must not link ${_l}")
    endif()
  endforeach()
endfunction()

function(quillon_window_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} Qt6::Widgets)
endfunction()

function(quillon_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Test quillon_test_support)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/sandbox ${CMAKE_BINARY_DIR} $<TARGET_FILE:${name}> ${ARG_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
