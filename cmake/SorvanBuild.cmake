# Shared build settings: warnings, sanitizers, ccache and precompiled Qt headers.

find_program(SORVAN_CCACHE ccache)
if(SORVAN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Precompiled headers need these sloppiness flags to be cacheable. The base
  # folder and leaving the build folder out of the hash make a fresh clone in
  # another folder (as CI uses) hit the cache of an earlier one: with debug
  # information ccache would otherwise hash the build folder into every key.
  # The price: a cached object's debug information names the build folder it
  # was first compiled in, which only the debugger's source lookup notices.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      ${SORVAN_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

# LLVM's linker: the test executables and benchmarks each link the sanitizer-instrumented
# libraries, which the GNU linker takes several times as long for.
find_program(SORVAN_LLD ld.lld)
if(SORVAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The fuzz build (clang): every unit instrumented for libFuzzer, with the
# same sanitizers; the fuzz executables add the engine (tests/fuzz).
if(SORVAN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SORVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled header with the Qt and standard headers every unit uses. It is compiled once,
# for the target sorvan_pch, and every library and test executable reuses it: one such header
# takes as long to make as a dozen units take to compile, and every target used to make its own.
set(SORVAN_PCH_HEADERS
  <QString> <QStringList> <QObject> <QByteArray> <QVector>
  <vector> <string> <memory> <functional> <stdexcept> <cmath> <cstdint> <algorithm>)
add_library(sorvan_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/SorvanPch.cpp)
target_link_libraries(sorvan_pch PUBLIC Qt6::Core)
target_precompile_headers(sorvan_pch PRIVATE ${SORVAN_PCH_HEADERS})

# Unity builds: the units of a library or test executable are compiled in batches, one
# compiler run for each batch of SORVAN_UNITY_BATCH, so the headers they share are read once
# per batch instead of once per unit. A unit must therefore compile next to any other of its
# folder (see docs/architecture.md); -DSORVAN_UNITY_BUILD=OFF compiles each on its own.
option(SORVAN_UNITY_BUILD "Compile the units of each library and test executable in batches" ON)
set(SORVAN_UNITY_BATCH 8)

# sorvan_library(<name> [QT <components>] [LINK <targets>])
# A static library made of every .cpp of the calling folder.
function(sorvan_library name)
  cmake_parse_arguments(ARG "" "" "QT;LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  if(NOT _src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE Qt6::Core ${ARG_LINK})
    return()
  endif()
  add_library(${name} STATIC ${_src} ${_hdr} ${_ui})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set(_qt Qt6::Core)
  foreach(c ${ARG_QT})
    list(APPEND _qt Qt6::${c})
  endforeach()
  target_link_libraries(${name} PUBLIC ${_qt} ${ARG_LINK})
  sorvan_use_pch(${name})
endfunction()

# Gives <name> the shared precompiled header and compiles its units in batches.
function(sorvan_use_pch name)
  target_precompile_headers(${name} REUSE_FROM sorvan_pch)
  if(SORVAN_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${SORVAN_UNITY_BATCH})
    # GCC takes a unit included into a batch for a header, and so warns about every class
    # (a test's, say) that uses a type of its unit's anonymous namespace; in a batch that
    # type stays private to the one object file, as it is meant to.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

set(SORVAN_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SorvanSuites.cmake)

# sorvan_test(<name> LINK <targets>)
# One GoogleTest executable made of every .cpp of the calling folder, with the
# shared test main (an offscreen QApplication).
# With WINDOW_FREE the test main is a QCoreApplication, and configuration fails when the
# executable would link Qt Widgets through any of its libraries.
function(sorvan_test name)
  cmake_parse_arguments(ARG "WINDOW_FREE" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  if(ARG_WINDOW_FREE)
    target_link_libraries(${name} PRIVATE sorvan_coretestmain ${ARG_LINK})
    sorvan_assert_no_widgets(${name})
  else()
    target_link_libraries(${name} PRIVATE sorvan_testmain ${ARG_LINK})
  endif()
  sorvan_use_pch(${name})
  sorvan_add_suites(${name})
endfunction()

# sorvan_add_suites(<test executable>)
# One CTest test per GoogleTest suite of the executable (named as the suite), which runs the
# suite's tests in one process, in the executable's build folder, on the offscreen platform.
# A process per test would spend more time starting (sanitizer runtime, Qt, relocations)
# than most tests take. The suites are listed when CTest runs, after the build, as
# GoogleTest's own discovery does.
function(sorvan_add_suites name)
  # Linked at a fixed address: a position-independent executable of this size spends most of
  # its start in the loader's relocations.
  target_link_options(${name} PRIVATE -no-pie)
  set(_suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"if(NOT EXISTS [=[${_suites}]=] OR [=[$<TARGET_FILE:${name}>]=] IS_NEWER_THAN [=[${_suites}]=]
   OR [=[${SORVAN_SUITES_SCRIPT}]=] IS_NEWER_THAN [=[${_suites}]=])
  execute_process(COMMAND [=[${CMAKE_COMMAND}]=] -D [=[EXE=$<TARGET_FILE:${name}>]=]
    -D [=[OUT=${_suites}]=] -D [=[WORKDIR=${CMAKE_CURRENT_BINARY_DIR}]=]
    -P [=[${SORVAN_SUITES_SCRIPT}]=] RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR \"Listing the tests of ${name} failed\")
  endif()
endif()
include([=[${_suites}]=])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# Fails the configuration when <target> reaches Qt Widgets through its link libraries.
function(sorvan_assert_no_widgets target)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      set(_t ${_alias})
    endif()
    if(_t STREQUAL "Qt6::Widgets")
      message(FATAL_ERROR "${target} must not link Qt Widgets")
    endif()
    get_target_property(_type ${_t} TYPE)
    set(_libs "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_direct ${_t} LINK_LIBRARIES)
      if(_direct)
        list(APPEND _libs ${_direct})
      endif()
    endif()
    get_target_property(_iface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_iface)
      list(APPEND _libs ${_iface})
    endif()
    foreach(_l ${_libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(TARGET ${_l})
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
endfunction()

# Links libnova into <target> when it is installed, as an independent reference for the
# ephemeris (tests and benchmarks define SORVAN_HAVE_LIBNOVA and skip the comparison without it).
function(sorvan_use_libnova target)
  find_path(LIBNOVA_INCLUDE_DIR libnova/libnova.h)
  find_library(LIBNOVA_LIBRARY nova)
  if(LIBNOVA_INCLUDE_DIR AND LIBNOVA_LIBRARY)
    target_include_directories(${target} PRIVATE ${LIBNOVA_INCLUDE_DIR})
    target_link_libraries(${target} PRIVATE ${LIBNOVA_LIBRARY})
    target_compile_definitions(${target} PRIVATE SORVAN_HAVE_LIBNOVA)
  else()
    message(WARNING "libnova not found: ${target} skips its comparison with libnova (scripts/install-deps installs it)")
  endif()
endfunction()

# Gives <target> the network tests' helpers (NetTestSupport) and their local servers: the
# scripts in SCRIPTS (default tests/platform/net), run under the system's Python, which has
# pyftpdlib, with openssl making the test certificate.
function(sorvan_use_net_test_servers target)
  cmake_parse_arguments(ARG "" "SCRIPTS" "" ${ARGN})
  if(NOT ARG_SCRIPTS)
    set(ARG_SCRIPTS ${PROJECT_SOURCE_DIR}/tests/platform/net)
  endif()
  find_program(SORVAN_TEST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(SORVAN_TEST_PYTHON NAMES python3 REQUIRED)
  find_program(SORVAN_TEST_OPENSSL NAMES openssl REQUIRED)
  # The network tests' own executable compiles the helpers from its folder already.
  get_target_property(_dir ${target} SOURCE_DIR)
  if(NOT _dir STREQUAL "${PROJECT_SOURCE_DIR}/tests/platform/net")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/net/NetTestSupport.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/net)
  endif()
  target_compile_definitions(${target} PRIVATE
    "NET_TEST_SCRIPTS=\"${ARG_SCRIPTS}\""
    "NET_TEST_PYTHON=\"${SORVAN_TEST_PYTHON}\""
    "NET_TEST_OPENSSL=\"${SORVAN_TEST_OPENSSL}\"")
endfunction()
