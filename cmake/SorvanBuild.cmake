# Shared build settings: warnings, sanitizers, ccache and precompiled Qt headers.

find_program(SORVAN_CCACHE ccache)
if(SORVAN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Precompiled headers need these sloppiness flags to be cacheable; the base
  # folder makes a fresh clone (as CI uses) hit the cache of an earlier one.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      ${SORVAN_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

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

# Precompiled header with the Qt and standard headers every unit uses.
set(SORVAN_PCH_HEADERS
  <QString> <QStringList> <QObject> <QByteArray> <QVector>
  <vector> <string> <memory> <functional> <stdexcept> <cmath> <cstdint> <algorithm>)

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

function(sorvan_use_pch name)
  target_precompile_headers(${name} PRIVATE ${SORVAN_PCH_HEADERS})
endfunction()

# sorvan_test(<name> LINK <targets>)
# One GoogleTest executable made of every .cpp of the calling folder, with the
# shared test main (an offscreen QApplication).
function(sorvan_test name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE sorvan_testmain ${ARG_LINK})
  sorvan_use_pch(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
