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

# One test executable per layer folder under tests/. It sees tests/ and what it links.
function(daubery_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DAUBERY_TESTDATA="${DAUBERY_TESTDATA}"
    DAUBERY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
