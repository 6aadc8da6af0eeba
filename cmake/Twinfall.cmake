# Shared compile settings for every Twinfall target.
function(twinfall_target_defaults target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TWINFALL_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(TWINFALL_SANITIZE_THREAD)
    target_compile_options(${target} PUBLIC -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()

# twinfall_test(<name> LIBS <libs...>): one test executable from every .cpp file in
# the calling folder, its tests registered with CTest one by one.
function(twinfall_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} twinfall_test_support GTest::gtest_main GTest::gmock)
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE ${TWINFALL_WEB_NODE_LINK_OPTIONS})
  endif()
  twinfall_target_defaults(${name})
  # Tests fill records by position and leave the defaulted tail out.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  target_compile_definitions(${name} PRIVATE TWINFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TWINFALL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
endfunction()
