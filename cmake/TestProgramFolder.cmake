# Installs the tests' own program folder (run with cmake -P):
#   BUILD_DIR   the program folder of the build (the program and its modules)
#   TEST_DIR    the folder to fill, where the test programs are built
#   SOURCE_DIR  the source tree
# The program and the modules are linked from the build, the shipped files are copied (tests may
# change them), and the command table is the shipped one with the test rows of
# tests/program/CadAppCmd.def added to its CmdGroup.
file(MAKE_DIRECTORY ${TEST_DIR})

file(GLOB binaries RELATIVE ${BUILD_DIR} ${BUILD_DIR}/kelvora.exe ${BUILD_DIR}/kelvora.exe.so
     ${BUILD_DIR}/*.dll ${BUILD_DIR}/*.dll.so)
foreach(f ${binaries})
    if(NOT IS_SYMLINK ${TEST_DIR}/${f})
        file(REMOVE ${TEST_DIR}/${f})
        file(CREATE_LINK ${BUILD_DIR}/${f} ${TEST_DIR}/${f} SYMBOLIC)
    endif()
endforeach()

set(shipped_dir ${SOURCE_DIR}/resources/program)
file(GLOB_RECURSE shipped RELATIVE ${shipped_dir} ${shipped_dir}/*)
list(REMOVE_ITEM shipped CadAppCmd.def)
foreach(f ${shipped})
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${shipped_dir}/${f} ${TEST_DIR}/${f}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot copy ${f} into ${TEST_DIR}")
    endif()
endforeach()

# The groups between <CmdGroup> and </CmdGroup> of a table.
function(read_groups path out)
    file(READ ${path} text)
    string(FIND "${text}" "<CmdGroup>" begin)
    string(FIND "${text}" "</CmdGroup>" end)
    if(begin LESS 0 OR end LESS begin)
        message(FATAL_ERROR "${path}: no <CmdGroup> element")
    endif()
    math(EXPR begin "${begin} + 10")
    math(EXPR length "${end} - ${begin}")
    string(SUBSTRING "${text}" ${begin} ${length} groups)
    set(${out} "${groups}" PARENT_SCOPE)
endfunction()

# The system settings are written by the build from the project's name and version.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BUILD_DIR}/ConfigData.xml ${TEST_DIR}/ConfigData.xml
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot copy ConfigData.xml into ${TEST_DIR}")
endif()

read_groups(${SOURCE_DIR}/tests/program/CadAppCmd.def test_groups)
file(READ ${shipped_dir}/CadAppCmd.def table)
string(FIND "${table}" "</CmdGroup>" end)
if(end LESS 0)
    message(FATAL_ERROR "${shipped_dir}/CadAppCmd.def: no </CmdGroup>")
endif()
string(SUBSTRING "${table}" 0 ${end} head)
string(SUBSTRING "${table}" ${end} -1 tail)
string(STRIP "${test_groups}" test_groups)
file(WRITE ${TEST_DIR}/CadAppCmd.def.new "${head}\t${test_groups}\n\t${tail}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TEST_DIR}/CadAppCmd.def.new
                ${TEST_DIR}/CadAppCmd.def)
file(REMOVE ${TEST_DIR}/CadAppCmd.def.new)
