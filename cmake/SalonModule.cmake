# Project code builds with every warning as an error; dependencies stay system headers.
function(salon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports false out-of-bounds and overlap warnings inside std::string at -O2
  # (GCC bugs 105329 and 105651), and false uninitialised reads inside std::regex with the
  # sanitizers at -O1; they are fixed in GCC 13.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
                                             -Wno-maybe-uninitialized)
  endif()
endfunction()

if(SALON_SANITIZE)
  add_compile_options(-fsanitize=${SALON_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${SALON_SANITIZE})
  add_compile_definitions(SALON_CHECKED_REFS)  # the test builds stop at a dead handle's dereference
endif()

# salon_include_view(VAR NAME FOLDERS...): an include root in the build tree in which only the
# named top-level folders exist (links to the sources), so that code compiled with it cannot even
# find the headers of any other folder. VAR receives its path.
function(salon_include_view var name)
  set(view ${CMAKE_BINARY_DIR}/include_views/${name})
  file(MAKE_DIRECTORY ${view})
  file(GLOB stale LIST_DIRECTORIES true ${view}/*)
  if(stale)
    file(REMOVE ${stale})  # removes the links only, never what they point to
  endif()
  foreach(folder ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(${var} ${view} PARENT_SCOPE)
endfunction()

# salon_module(NAME DIR DEPS...): a static library of every .cpp in DIR (recursively). It sees
# the top-level folder of DIR only (an engine module sees engine/).
function(salon_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  string(REGEX REPLACE "/.*" "" top ${dir})
  salon_include_view(view ${top} ${top})
  target_include_directories(${name} PUBLIC ${view})
  target_link_libraries(${name} PUBLIC ${ARGN})
  salon_warnings(${name})
endfunction()

# salon_tests(NAME DIR DEPS...): one GoogleTest executable of every .cpp in tests/DIR. Besides
# the test folders it sees only what its DEPS see, so a folder's tests keep the folder's order.
function(salon_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  salon_include_view(view tests tests)
  target_include_directories(${name} PRIVATE ${view} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SALON_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
    SALON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  salon_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# salon_bench(NAME FILE DEPS...): one Google Benchmark executable.
function(salon_bench name file)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/bench/${file})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
  salon_warnings(${name})
endfunction()
