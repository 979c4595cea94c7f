# kvt_library(<name> SOURCES ... DEPS ...): one static library per source folder.
function(kvt_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# kvt_test(<name> SOURCES ... DEPS ... [SCREENS <screen>...]): a GoogleTest executable registered
# with CTest. With SCREENS its tests run once on each screen of tests/screens/<screen>.json (the
# offscreen platform's screen is chosen when the application starts), named "<screen>:<test>".
include(GoogleTest)
function(kvt_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SCREENS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KVT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KVT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT A_SCREENS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  foreach(screen ${A_SCREENS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${screen}:"
      PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/screens/${screen}.json")
  endforeach()
endfunction()

# kvt_loaded_later(<target> <pkg-config module> <library name> <definition>): the target uses a
# library it opens when first needed (platform/fs/SharedLibrary.h) rather than links: its headers
# only, and <definition> set to the file name the dynamic loader knows it by (its SONAME).
function(kvt_loaded_later target module library definition)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${definition}_PKG REQUIRED ${module})
  find_library(${definition}_FILE NAMES ${library} HINTS ${${definition}_PKG_LIBRARY_DIRS} REQUIRED)
  execute_process(COMMAND objdump -p ${${definition}_FILE} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "no SONAME in ${${definition}_FILE}")
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${${definition}_PKG_INCLUDE_DIRS})
  target_compile_options(${target} PRIVATE ${${definition}_PKG_CFLAGS_OTHER})
  target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
  target_link_libraries(${target} PRIVATE kvt_fs)
  if(KVT_SANITIZE)
    # The sanitized build loads the library at start as well, so its thread-local data lies in the
    # block made when a thread starts. Opened later, the library's thread-local block comes from
    # malloc, and GCC 12's leak checker misreads such a block at exit and crashes there (seen with
    # GMime's gpgme). Opening it later still finds it loaded, so the code under test is the same.
    target_link_libraries(${target} INTERFACE ${${definition}_FILE})
  endif()
endfunction()
