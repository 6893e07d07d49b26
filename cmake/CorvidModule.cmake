# corvid_module(<name> DIRS <dir>... [EXCLUDE <dir>...] [DEPS <target>...] [TEST_DEPS <target>...])
#
# One library from every .cpp under DIRS (relative to the calling folder), except *_test.cpp,
# which go into one test executable <name>_test registered with CTest. Sub-folders listed in
# EXCLUDE belong to another library (a lower layer kept inside its owner's folder). Headers are included
# from the repository root ("engine/math/Vector3.h"). A module without sources yet is an
# INTERFACE library so that dependants can already name it.
# The source tree for test programs run outside CTest (tests/support/TestSourceDir.cpp).
add_library(corvid_test_source_dir OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestSourceDir.cpp)
target_compile_definitions(corvid_test_source_dir PRIVATE CORVID_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Under the sanitizers a test program's own sources are compiled without optimisation: they are half
# of the build's compiler time and a third cheaper at -O0, and the code under test keeps its -O1.
function(corvid_test_compile_options target)
  if(CORVID_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

function(corvid_module name)
  cmake_parse_arguments(M "" "" "DIRS;EXCLUDE;DEPS;TEST_DEPS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS .)
  endif()
  set(sources)
  set(tests)
  foreach(dir IN LISTS M_DIRS)
    # Normalised ("match/./common" would escape the EXCLUDE patterns below).
    get_filename_component(root ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.cc)
    foreach(ex IN LISTS M_EXCLUDE)
      list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
    endforeach()
    foreach(f IN LISTS found)
      if(f MATCHES "_test\\.(cpp|cc)$")
        list(APPEND tests ${f})
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(EXTRA_SOURCES_${name})
    list(APPEND sources ${EXTRA_SOURCES_${name}})
  endif()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${M_DEPS} Threads::Threads)
  endif()

  if(tests)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE ${name} ${M_TEST_DEPS} corvid_test_source_dir GTest::gmock
                                               GTest::gtest_main)
    corvid_test_compile_options(${name}_test)
    gtest_discover_tests(${name}_test
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "CORVID_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
