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
#   wxWidgets is there, and its tests get the label "gui". FILTER (a
#   GoogleTest filter) leaves the cases it excludes to tests the caller
#   registers itself.
function(kv4_tests name)
  cmake_parse_arguments(ARG "GUI" "FILTER" "LABELS;DEPS;SOURCES" ${ARGN})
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
  set(filter "")
  if(ARG_FILTER)
    set(filter TEST_FILTER "${ARG_FILTER}")
  endif()
  gtest_discover_tests(${name}
    ${filter}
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

# Sources compiled alone in a unity build: each has helpers in its anonymous
# namespace (or ids) whose names a neighbour in the same target also uses, so
# the two cannot share a merged unit. A new file that clashes with a
# neighbour in a unity build either gets names of its own (a test file puts
# its helpers and tests in a namespace named after the file) or joins this
# list.
set(KV4_OWN_UNIT
  src/app/main/KV4App.cpp
  src/app/main/MainFrame.cpp
  src/app/main/MainFrameCtrlBar.cpp
  src/app/main/MainFrameView.cpp
  src/ui/res/ResourceSet.cpp
  src/ui/FilePrompt.cpp
  src/dialogs/process/CutAreaForm.cpp
  src/dialogs/process/CutParamView.cpp
  src/dialogs/process/CutSideIndexForm.cpp
  src/dialogs/process/CylAreaForm.cpp
  src/dialogs/process/DrillForm.cpp
  src/dialogs/process/NewProcFlow.cpp
  src/dialogs/process/NewProcTemplates.cpp
  src/dialogs/process/NewProcToolPage.cpp
  src/dialogs/process/NewProcTypePage.cpp
  src/dialogs/process/PathTypeView.cpp
  src/dialogs/process/SetFinishAreaCylDlg.cpp
  src/dialogs/process/SetRoughAreaCylDlg.cpp
  src/dialogs/process/SetSurfAreaCylDlg.cpp
  src/dialogs/process/SurfAreaForm.cpp
  src/dialogs/process/SurfIndexForm.cpp
  src/dialogs/process/ToolView.cpp
  src/dialogs/setup/CutPositionPage.cpp
  src/dialogs/setup/FrameDepthPages.cpp
  src/dialogs/setup/LibraryCommandDialogs.cpp
  src/dialogs/setup/LoadCutParamDlg.cpp
  src/dialogs/setup/ModelFramePages.cpp
  src/dialogs/setup/ModelOrgCylPage.cpp
  src/dialogs/setup/ModelSizePage.cpp
  src/dialogs/setup/RegCutParamDlg.cpp
  src/dialogs/setup/RegToolDlg.cpp
  src/dialogs/setup/XYCutPositionPage.cpp
  src/geometry/GeoBar.cpp
  src/geometry/GeoBlockSurf.cpp
  src/geometry/GeoCircCylSurf.cpp
  src/geometry/GeoCircle.cpp
  src/geometry/GeoConicSurf.cpp
  src/geometry/GeoCylFrame.cpp
  src/geometry/GeoCylSurf.cpp
  src/geometry/GeoEllipse.cpp
  src/geometry/GeoFrame.cpp
  src/geometry/GeoPSplineCurve.cpp
  src/geometry/GeoRadiusSurf.cpp
  src/geometry/GeoRidgeSurf.cpp
  src/geometry/GeoSampling.cpp
  src/geometry/GeoSphereSurf.cpp
  src/import/RhinoBridge.cpp
  src/import/Xvl.cpp
  src/libraries/ToolLib.cpp
  src/output/Qpl1.cpp
  src/platform/Trace.cpp
  src/project/CutProc.cpp
  src/project/DivPartFile.cpp
  src/project/DivPartLibraryChecks.cpp
  src/project/KvoFile.cpp
  src/project/Model.cpp
  src/project/ModelFile.cpp
  src/project/ModelFrame.cpp
  src/project/ProjectFile.cpp
  src/toolpath/CpSlopeEnv.cpp
  src/view/preview/PreviewVariants.cpp
  tests/app/pictures/process_pictures_test.cpp
  src/import/ModelImport.cpp
  src/app/wx/WxMessageSink.cpp
  tests/app/lang/gui/WindowChecks.cpp
)

# Marks the sources of KV4_OWN_UNIT in every target of the build (source
# properties belong to the folder that made the target).
function(kv4_apply_own_units)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(own DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${own})
  endwhile()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
      if(rel IN_LIST KV4_OWN_UNIT)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
