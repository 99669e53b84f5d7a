# Shared build helpers: one static library per layer folder, one test
# executable per class or module, fuzz targets that also replay their corpus
# as ordinary tests.

function(vesk_apply_global_flags)
  add_compile_options(-Wall -Wextra)
  # A faster linker where there is one: the suites are a few hundred executables.
  include(CheckLinkerFlag)
  foreach(ld IN ITEMS lld gold)
    check_linker_flag(CXX -fuse-ld=${ld} VESK_HAVE_LD_${ld})
    if(VESK_HAVE_LD_${ld})
      add_link_options(-fuse-ld=${ld})
      break()
    endif()
  endforeach()
  if(VESK_SANITIZE STREQUAL "address,undefined")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  elseif(VESK_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(NOT VESK_SANITIZE STREQUAL "")
    message(FATAL_ERROR "Unknown VESK_SANITIZE value '${VESK_SANITIZE}'")
  endif()
  # Fuzz binaries need coverage of the libraries they drive, not only of the
  # fuzz target itself.
  if(VESK_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endfunction()

# vesk_library(<name> [DEPS <targets>...] [EXCLUDE <regex>...])
# Builds every .c/.cpp below the calling folder into a static library whose
# public include directory is that folder only, so a layer sees just the
# layers it links.
function(vesk_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${rx}")
  endforeach()
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(c|cpp)$")
  if(NOT compiled)
    return()
  endif()
  # A layer that has no sources yet is not a target yet; skip it.
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${deps} Threads::Threads)
endfunction()

# vesk_add_gtest(<name> SOURCES <files>... [LIBS <targets>...] [CONCURRENCY])
# Each test case runs in its own process, so process-wide state of the C
# layers never leaks between cases. CONCURRENCY marks the suite for the
# ThreadSanitizer build.
function(vesk_add_gtest name)
  cmake_parse_arguments(ARG "CONCURRENCY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VESK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # Moc only for a suite that declares QObject classes of its own: an empty moc unit still costs a compile.
  set(ownQObjects)
  foreach(src IN LISTS ARG_SOURCES)
    file(STRINGS ${src} found REGEX "Q_OBJECT|Q_GADGET")
    list(APPEND ownQObjects ${found})
  endforeach()
  if(NOT ownQObjects)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  if(VESK_TEST_PCH)
    if("EditorTestSupport" IN_LIST ARG_LIBS AND TARGET EditorTestSupport)
      target_precompile_headers(${name} REUSE_FROM EditorTestSupport)
    elseif(TARGET vesk_gtest_pch AND CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/Common/")
      # Only the layers without Qt: a Qt library would add compile flags that invalidate the header.
      target_precompile_headers(${name} REUSE_FROM vesk_gtest_pch)
    endif()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(labels unit)
  if(ARG_CONCURRENCY)
    set(labels concurrency)
    set_property(GLOBAL APPEND PROPERTY VESK_CONCURRENCY_TESTS ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# vesk_add_fuzzer(<name> SOURCES <files>... LIBS <targets>... CORPUS <dir>)
# The sources define LLVMFuzzerTestOneInput. Always built as a replay test that
# feeds every file of the committed corpus; with VESK_BUILD_FUZZERS on clang,
# also built as a real libFuzzer binary <name>_fuzzer.
function(vesk_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "unit;fuzz" TIMEOUT 300)
  if(VESK_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBS})
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name}_fuzzer)
  endif()
endfunction()

# vesk_generated_test(<name> SCRIPT <generator> SOURCE_DIR <folder> FILES <files>...
#                     [PYTHON <interpreter>] [ARGS <arguments>...])
# Every generator takes the output folder as its last argument (by default the folder of its sources), after
# any ARGS. The test runs it into a scratch folder and fails when a checked-in FILE differs from what it makes.
# A FILES entry with wildcards (*.png) also fails when the names it matches differ between the two folders.
function(vesk_generated_test name)
  cmake_parse_arguments(ARG "" "SCRIPT;SOURCE_DIR;PYTHON" "FILES;ARGS" ${ARGN})
  if(NOT ARG_PYTHON)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
    set(ARG_PYTHON ${Python3_EXECUTABLE})
  endif()
  string(REPLACE ";" "," files "${ARG_FILES}")
  string(REPLACE ";" "," args "${ARG_ARGS}")
  add_test(NAME generated.${name}
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${ARG_PYTHON} -DSCRIPT=${ARG_SCRIPT} -DARGS=${args}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/generated/${name} -DSRC=${ARG_SOURCE_DIR} -DFILES=${files}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckGenerated.cmake)
  set_tests_properties(generated.${name} PROPERTIES LABELS unit)
endfunction()

# Aggregate target for the ThreadSanitizer build: only the concurrency suites.
function(vesk_finish)
  get_property(conc GLOBAL PROPERTY VESK_CONCURRENCY_TESTS)
  add_custom_target(concurrency_tests)
  if(conc)
    add_dependencies(concurrency_tests ${conc})
  endif()
endfunction()

# vesk_test_folder(LIBS <targets>...)
# Every *Test.cpp of the calling folder becomes its own test executable;
# *ConcurrencyTest.cpp ones are also run under ThreadSanitizer. Sources under
# support/ (simulators, test doubles, fixtures) are shared by all of them.
function(vesk_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.c)
  set(libs ${ARG_LIBS})
  if(support)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(supportLib ${folder}_testsupport)
    add_library(${supportLib} STATIC ${support})
    target_include_directories(${supportLib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
    target_link_libraries(${supportLib} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock)
    list(APPEND libs ${supportLib})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    if(name MATCHES "ConcurrencyTest$")
      vesk_add_gtest(${name} SOURCES ${src} LIBS ${libs} CONCURRENCY)
    else()
      vesk_add_gtest(${name} SOURCES ${src} LIBS ${libs})
    endif()
  endforeach()
endfunction()
