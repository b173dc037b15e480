# The headers precompiled once per target (VARNEL_PCH): the standard library's most used ones for
# every layer and test program, Qt Widgets for Qt targets, GoogleTest and QtTest for test programs.
set(VARNEL_PCH_STD <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <vector>)
set(VARNEL_PCH_QT <QtWidgets>)
set(VARNEL_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

function(varnel_precompile name)
  if(VARNEL_PCH)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE ${VARNEL_PCH_OPTIONS})
  endif()
endfunction()

# One static library per layer. Sources are picked up from the layer's folder (and its
# subfolders), so adding a file needs no edit here.
# Files named *_main.cpp are program entries, not part of the library. With QT the layer is a
# Qt layer (moc runs on it; Q_SIGNALS/Q_SLOTS/Q_EMIT in place of the keyword macros). EXCLUDE
# names a subfolder that is a layer of its own (a subsystem's core `engine/` below its windows).
#
# A layer sees only its own headers and those of the layers it names in DEPS (and theirs): its
# folder is linked into a tree of its own in the build folder (layers/<name>/<path below src/>),
# and that tree, not src/, is its include folder. An include of a layer above, or of Qt in core
# code, therefore fails to compile. The order of the layers is the order of the calls below.
function(varnel_layer name dir)
  cmake_parse_arguments(L "QT" "EXCLUDE" "DEPS" ${ARGN})
  string(REGEX REPLACE "^src/" "" below_src ${dir})
  set(tree ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${tree}/${below_src} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${tree}/${below_src} SYMBOLIC)
  # The layer map (written by varnel_write_layer_map) for the include check of every header.
  set(kind core)
  if(L_QT)
    set(kind qt)
  endif()
  set(layer_deps "")
  foreach(dep ${L_DEPS})
    if(NOT dep MATCHES "::")
      list(APPEND layer_deps ${dep})
    endif()
  endforeach()
  list(JOIN layer_deps "," layer_deps)
  set_property(GLOBAL APPEND PROPERTY VARNEL_LAYER_MAP "${name} ${dir} ${kind} ${layer_deps} ${L_EXCLUDE}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*_main\\.cpp$")
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${L_EXCLUDE}/")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    if(L_QT)
      # Core headers use names such as `slots` and `emit`; Qt's keyword macros must not touch them.
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
      varnel_precompile(${name} ${VARNEL_PCH_STD} ${VARNEL_PCH_QT})
    else()
      # The fuzz targets link the core layers (in the instrumented build of scripts/test.sh).
      target_compile_options(${name} PRIVATE ${VARNEL_FUZZ_COVERAGE})
      varnel_precompile(${name} ${VARNEL_PCH_STD})
    endif()
    target_include_directories(${name} PUBLIC ${tree})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${tree})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Writes layers/map.txt in the build folder: one line per layer (name, folder, core or qt, the
# layers it names, the subfolder that is a layer of its own). scripts/check-layers.py reads it.
function(varnel_write_layer_map)
  get_property(lines GLOBAL PROPERTY VARNEL_LAYER_MAP)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/layers/map.txt "${text}\n")
endfunction()

# One test program per folder of tests/, run by ctest. With QT the program has the shared Qt
# test main (tests/support/QtTestMain.cpp), which creates the QApplication offscreen.
function(varnel_tests name dir)
  cmake_parse_arguments(T "QT" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # Subfolders that are test programs of their own.
  foreach(sub ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  if(T_QT)
    add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test GTest::gmock GTest::gtest)
    varnel_precompile(${name} ${VARNEL_PCH_STD} ${VARNEL_PCH_TEST} ${VARNEL_PCH_QT} <QTest>)
  else()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    varnel_precompile(${name} ${VARNEL_PCH_STD} ${VARNEL_PCH_TEST})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
  add_dependencies(${name} program_data)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ENVIRONMENT "VARNEL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
