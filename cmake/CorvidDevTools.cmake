# Development and test tools (match/tools): the traffic overlay, the server's keyboard commands and the
# components of test scenes. Development builds carry them; a release server must not, so the option
# follows the build type unless it is given: off for Release and MinSizeRel, on for every other type
# (Debug, RelWithDebInfo: CI's sanitizer build, which runs their tests).
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(CORVID_DEV_TOOLS_DEFAULT OFF)
else()
  set(CORVID_DEV_TOOLS_DEFAULT ON)
endif()
option(CORVID_DEV_TOOLS "Build the development and test tools into the battle programs"
       ${CORVID_DEV_TOOLS_DEFAULT})

# The start-up of the battle programs (apps/common) adds the tools in a development build; without the
# option its debug manager adds nothing and nothing of the tools is linked.
function(corvid_link_dev_tools target)
  if(CORVID_DEV_TOOLS AND TARGET ${target})
    target_link_libraries(${target} PUBLIC match_tools)
  endif()
endfunction()

# Programs checked for the tools' symbols: none of them may appear without the option, and every
# component of the tools must appear in `present` programs with it.
function(corvid_check_dev_tools)
  cmake_parse_arguments(C "" "" "ABSENT;PRESENT" ${ARGN})
  set(absent)
  foreach(t IN LISTS C_ABSENT)
    if(TARGET ${t})
      list(APPEND absent $<TARGET_FILE:${t}>)
    endif()
  endforeach()
  set(present)
  foreach(t IN LISTS C_PRESENT)
    if(TARGET ${t})
      list(APPEND present $<TARGET_FILE:${t}>)
    endif()
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/dev_tools_symbols.py)
  if(CORVID_DEV_TOOLS)
    if(present)
      add_test(NAME dev_tools_linked
        COMMAND /usr/bin/python3 ${script} present ${PROJECT_SOURCE_DIR}/match/tools ${present})
    endif()
  else()
    if(TARGET match_tools)
      message(FATAL_ERROR "match_tools exists although CORVID_DEV_TOOLS is off")
    endif()
    list(APPEND absent ${present})
    if(absent)
      add_test(NAME dev_tools_absent
        COMMAND /usr/bin/python3 ${script} absent ${PROJECT_SOURCE_DIR}/match/tools ${absent})
    endif()
  endif()
endfunction()
