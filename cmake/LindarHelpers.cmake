# Shared compiler flags: every target links lindar_flags.
add_library(lindar_flags INTERFACE)
target_compile_options(lindar_flags INTERFACE -Wall -Wextra)
target_compile_definitions(lindar_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  LINDAR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  LINDAR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  LINDAR_VERSION_PATCH=${PROJECT_VERSION_PATCH})
if(LINDAR_WERROR)
  target_compile_options(lindar_flags INTERFACE -Werror)
endif()
if(LINDAR_SANITIZE)
  target_compile_options(lindar_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lindar_flags INTERFACE -fsanitize=address,undefined)
endif()

# lindar_library(NAME SOURCES... LIBS...) - a static logic library of one subsystem.
# Libraries register themselves so the program links all of them.
function(lindar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lindar_flags ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY LINDAR_LIBRARIES ${name})
endfunction()

# lindar_test(NAME SOURCES... LIBS...) - one Qt Test program, registered with ctest.
function(lindar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE lindar_flags lindar_test_support Qt6::Test ${ARG_LIBS})
  # Tests may spell texts as plain literals and join them into QStrings.
  target_compile_options(${name} PRIVATE -UQT_NO_CAST_FROM_ASCII -UQT_NO_CAST_TO_ASCII -UQT_USE_QSTRINGBUILDER)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LINDAR_INSTALL_DIR=${LINDAR_STAGE_DIR};LINDAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 300)
endfunction()

# LINDAR_FUZZ builds: every target of the build (the libraries the fuzzers
# drive included) carries coverage counters and the address and UB checks, so
# the fuzzers see and check inside the parsers, not only their own file.
if(LINDAR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lindar_fuzzer(NAME SOURCES... LIBS...) - a libFuzzer target (LINDAR_FUZZ builds).
function(lindar_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE lindar_flags ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
endfunction()

# Subfolders holding a CMakeLists.txt, in name order.
function(lindar_add_subdirectories)
  file(GLOB children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# lindar_bench(NAME SOURCES... LIBS...) - a Google Benchmark program in build/bench/.
# LINDAR_STAGE_DIR names the staged installation folder (skins, language files).
function(lindar_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE lindar_flags ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE LINDAR_STAGE_DIR="${LINDAR_STAGE_DIR}/")
  add_dependencies(${name} lindar_data)
endfunction()
