# Helpers that keep every subsystem's build file a few lines long.
#
# kv4_library(<name> [DIR <dir>] [DEPS <targets>...] [PUBLIC_DEPS <targets>...])
#   A static library from every .cpp in <dir> (default: the current folder,
#   not recursive). Headers are reached as "<subsystem>/File.h" from src/.
function(kv4_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PUBLIC_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# kv4_tests(<name> LABELS <labels>... DEPS <targets>... [GUI])
#   One test program from every *_test.cpp in the current folder (and
#   support .cpp files named *_support.cpp); each GoogleTest case becomes a
#   CTest test carrying the labels. With GUI the program is built only when
#   wxWidgets is there, and its tests get the label "gui".
function(kv4_tests name)
  cmake_parse_arguments(ARG "GUI" "" "LABELS;DEPS;SOURCES" ${ARGN})
  if(ARG_GUI AND NOT KV4_BUILD_GUI)
    return()
  endif()
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  # Test discovery passes one label through intact but splits a list, so
  # the labels are joined into one word: ctest's -L takes a regular
  # expression, and "output-gui" answers both -L output and -L gui.
  string(REPLACE ";" "-" labels "${ARG_LABELS}")
  if(ARG_GUI)
    set(labels "${labels}-gui")
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kv4_testsupport GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE KV4_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # Windowed tests share one virtual display: a window of one test could
  # cover another's screen grab, so they run one at a time.
  set(lock "")
  if(ARG_GUI)
    set(lock RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${labels}" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()

# kv4_bench(<name> SOURCES <files>... DEPS <targets>...)
function(kv4_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()
