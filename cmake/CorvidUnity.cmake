# Unity builds (CORVID_UNITY): each target compiles its sources in batches of
# CORVID_UNITY_BATCH files, so the heavy headers (JSON, GoogleTest, the standard library) are parsed
# and their templates instantiated once a batch instead of once a file. A file whose file-local names
# clash with a neighbour's stays out of the batches: list it in cmake/unity_skip.txt (paths from the
# repository root), or better, give its local names their own namespace.
option(CORVID_UNITY "Compile each target's sources in batches" ON)
set(CORVID_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
if(CORVID_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CORVID_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batched source is an included file to GCC, which then warns about every test fixture in an
    # anonymous namespace that a TEST_F derives from.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Marks the listed sources in the folder whose CMakeLists.txt adds them (the nearest one above).
function(corvid_unity_skip_listed)
  if(NOT CORVID_UNITY)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_skip.txt lines REGEX "^[^#]")
  foreach(rel IN LISTS lines)
    string(STRIP "${rel}" rel)
    set(abs ${PROJECT_SOURCE_DIR}/${rel})
    if(NOT EXISTS ${abs})
      message(WARNING "cmake/unity_skip.txt: no file ${rel}")
      continue()
    endif()
    get_filename_component(dir ${abs} DIRECTORY)
    while(NOT EXISTS ${dir}/CMakeLists.txt AND NOT dir STREQUAL PROJECT_SOURCE_DIR)
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    set_source_files_properties(${abs} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
