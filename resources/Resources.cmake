# Every .rc file here becomes a .res linked into the program and the test programs.
file(GLOB rc_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc)
file(GLOB rc_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.h
     ${CMAKE_SOURCE_DIR}/resources/*.bmp ${CMAKE_SOURCE_DIR}/resources/*.ico
     ${CMAKE_SOURCE_DIR}/resources/*.cur)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/resources)
set(res_files)
foreach(rc ${rc_files})
    get_filename_component(base ${rc} NAME_WE)
    set(res ${CMAKE_BINARY_DIR}/resources/${base}.res)
    add_custom_command(OUTPUT ${res}
        COMMAND wrc -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/resources -o ${res} ${rc}
        DEPENDS ${rc} ${rc_inputs}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/resources
        VERBATIM)
    list(APPEND res_files ${res})
endforeach()
add_custom_target(kelvora_resources DEPENDS ${res_files})
set_source_files_properties(${res_files} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
set(KELVORA_RES ${res_files})

# The files the program folder ships (definition files, key file, default settings).
file(GLOB_RECURSE program_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/program/*)
set(copied)
foreach(f ${program_files})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/resources/program ${f})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${rel}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/${rel}
        DEPENDS ${f} VERBATIM)
    list(APPEND copied ${CMAKE_BINARY_DIR}/${rel})
endforeach()
# The system settings carry the program's name and version.
configure_file(${CMAKE_SOURCE_DIR}/resources/ConfigData.xml.in ${CMAKE_BINARY_DIR}/ConfigData.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/core/BuildInfo.h @ONLY)
add_custom_target(kelvora_program_files ALL DEPENDS ${copied} ${res_files})
