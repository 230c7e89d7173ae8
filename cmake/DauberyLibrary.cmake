# Each layer gets an include tree of its own under the build directory, holding one
# link to its source folder (<tree>/view -> src/view, <tree>/platform/gdi ->
# src/platform/gdi). The tree is the only include root the layer gives its users, so a
# file sees the headers of its own layer and of the layers it links, and an include
# that runs upward or sideways fails to compile.
function(daubery_layer_tree target dir)
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${tree}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${tree}/${dir} SYMBOLIC)
  set(${target}_tree ${tree} PARENT_SCOPE)
endfunction()

# A header-only layer.
function(daubery_header_layer name dir)
  daubery_layer_tree(${name} ${dir})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${${name}_tree})
endfunction()

# One static library per layer folder. Sources are globbed so that adding a file
# needs no edit here. Every layer links the ids below it.
function(daubery_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    # A layer with no sources yet still builds, so its dependents can link it.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int layer_placeholder; }\n")
    set(srcs ${stub})
  endif()
  daubery_layer_tree(${name} ${dir})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${${name}_tree})
  target_link_libraries(${name} PUBLIC ids ${ARG_DEPS})
endfunction()

# One test program per folder under tests/: every .cpp below the folder is part of it,
# so adding a test file to a program needs no edit here (the glob is checked at every
# build). ctest lists each test case on its own, as Suite.Case, labelled with the
# program's name; SLOW names the cases that take long (gtest patterns such as
# SaveKill.*), which get the label "slow" and a longer timeout; LABELS labels every case.
function(daubery_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;SLOW;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  string(REPLACE ";" " " languages "${DAUBERY_LANGUAGES}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DAUBERY_TESTDATA="${DAUBERY_TESTDATA}"
    DAUBERY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    DAUBERY_LOCALE_FOLDER="${DAUBERY_BUILD_LOCALEDIR}"
    DAUBERY_LANGUAGES="${languages}")
  add_dependencies(${name} daubery-translations)
  if(ARG_SLOW)
    string(REPLACE ";" ":" slow "${ARG_SLOW}")
    daubery_discover_tests(${name} FILTER "${slow}" LABELS ${name} ${ARG_LABELS} slow TIMEOUT 600)
    daubery_discover_tests(${name} FILTER "-${slow}" LABELS ${name} ${ARG_LABELS})
  else()
    daubery_discover_tests(${name} LABELS ${name} ${ARG_LABELS})
  endif()
endfunction()

# The cases of a test program as ctest tests, each run in a process of its own. FILTER
# keeps some (a gtest filter), PREFIX goes before each name; ENVIRONMENT is the cases'
# environment, by default the offscreen Qt platform.
function(daubery_discover_tests name)
  cmake_parse_arguments(ARG "" "PREFIX;FILTER;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_ENVIRONMENT)
    set(ARG_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  get_property(count GLOBAL PROPERTY daubery_discovered_${name})
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY daubery_discovered_${name} ${count})
  set(list daubery_${name}_${count})
  # NO_PRETTY_VALUES: a parameterised case keeps its gtest name (Suite.Case/BMP), without
  # the parameter's value appended.
  gtest_discover_tests(${name} TEST_PREFIX "${ARG_PREFIX}" TEST_FILTER "${ARG_FILTER}" TEST_LIST ${list}
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  # The properties are set by name once ctest has read the cases: lists such as the
  # environment and the labels do not survive the discovery's own PROPERTIES.
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_properties.cmake)
  file(WRITE ${file} "if(${list})\n  set_tests_properties(\${${list}} PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\"\n"
                     "    LABELS \"${ARG_LABELS}\" TIMEOUT ${ARG_TIMEOUT})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
