# Helpers shared by the folders' build files.

# Collects the .cpp files of the given top-level folders (not recursing into
# sub-folders that carry a CMakeLists.txt of their own).
function(kelvora_glob_sources out)
    set(result)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# A Winelib DLL: name.dll.so with its exports from name.spec, and the PE stub
# name.dll beside it so that LoadLibrary finds it in the program folder.
function(kelvora_add_dll name spec)
    add_library(${name} SHARED ${ARGN})
    set_property(GLOBAL APPEND PROPERTY KELVORA_MODULES ${name})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll.so")
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_options(${name} PRIVATE -shared ${spec})
    # A command module is built without C++ exception frames: when a module faults, Wine's
    # dispatcher would call their gcc personality routine as a structured-exception handler while
    # it walks the module's frames towards the host's trap, and the process would die.
    target_compile_options(${name} PRIVATE -fno-exceptions)
    # The host frees a command module when its command ends and loads it again for the next
    # one. A "unique" symbol (gcc gives them to the static locals of inline functions, the
    # standard library's included) pins the unix library in memory, so the second LoadLibrary
    # finds it already open, and Wine answers that load with a failure.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${spec})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND winebuild --dll --fake-module -m64 -E ${spec} -F ${name}.dll
                -o ${CMAKE_BINARY_DIR}/${name}.dll
        VERBATIM)
    # Wine looks for the unix library of a builtin DLL under its lower-case name.
    string(TOLOWER ${name} lower)
    if(NOT lower STREQUAL name)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E create_symlink ${name}.dll.so ${CMAKE_BINARY_DIR}/${lower}.dll.so
            VERBATIM)
    endif()
endfunction()

# The launcher wineg++ writes beside a program's .exe.so takes the program's folder as typed; it
# is rewritten to take the absolute folder (see scripts/absolute-launcher.sh).
function(kelvora_absolute_launcher target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/absolute-launcher.sh $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()

# A test program for one subsystem: every *_test.cpp of its folder, linked with
# the host and GoogleTest, built into the tests' program folder and run there by
# ctest under Wine.
function(kelvora_add_test_suite subsystem dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target test_${subsystem})
    set_source_files_properties(${KELVORA_RES} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp ${KELVORA_RES})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE kelvora_host kelvora_test_common GTest::gtest)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KELVORA_TEST_PROGRAM_DIR})
    add_dependencies(${target} kelvora_test_program_folder)
    kelvora_absolute_launcher(${target})
    # Each test program runs on a display and in a Wine prefix of its own (scripts/run-test.sh),
    # so that ctest -j runs them side by side. A long one runs in parts (GoogleTest shards,
    # KELVORA_TEST_PARTS_<subsystem>), each part a test "<subsystem>-<n>" with its own display.
    set(parts 1)
    if(DEFINED KELVORA_TEST_PARTS_${subsystem})
        set(parts ${KELVORA_TEST_PARTS_${subsystem}})
    endif()
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
        set(name ${subsystem})
        set(env "BUILD_DIR=${CMAKE_BINARY_DIR}")
        if(parts GREATER 1)
            set(name ${subsystem}-${part})
            list(APPEND env "GTEST_TOTAL_SHARDS=${parts}" "GTEST_SHARD_INDEX=${part}")
        endif()
        add_test(NAME ${name}
                 COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/run-test.sh ${name} ${KELVORA_TEST_PROGRAM_DIR}/${target}.exe
                 WORKING_DIRECTORY ${KELVORA_TEST_PROGRAM_DIR})
        set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "${env}")
    endforeach()
endfunction()
