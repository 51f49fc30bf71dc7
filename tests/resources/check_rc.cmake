# Compiles the Windows resource script with windres and reads the result back, so both the
# syntax and the contents (icon, version block, manifest) are checked.
#   cmake -DWINDRES=... -DRC=... -DMANIFEST=... -DVERSION4=1.2.3.0 -DICON_SIZES=16,32,...
#         -DWORK=... -P check_rc.cmake
foreach(var WINDRES RC MANIFEST VERSION4 ICON_SIZES WORK)
    if(NOT ${var})
        message(FATAL_ERROR "${var} not given")
    endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})

# windres wants a C preprocessor; the host's serves, the script includes no headers.
find_program(CPP NAMES cpp REQUIRED)
set(windres ${WINDRES} --preprocessor=${CPP} --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED)
execute_process(COMMAND ${windres} -i ${RC} -O coff -o ${WORK}/radixel_rc.o
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "windres could not compile ${RC}:\n${errors}")
endif()
execute_process(COMMAND ${windres} -i ${RC} -O res -o ${WORK}/radixel.res
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WINDRES} -i ${WORK}/radixel.res -O rc OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)

set(failures)
function(expect what regex)
    if(NOT listing MATCHES "${regex}")
        list(APPEND failures "${what}")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()
string(REPLACE "," ";" sizes "${ICON_SIZES}")
list(LENGTH sizes count)
expect("MAINICON with ${count} 32-bit images" "\"MAINICON\" 14[^\n]*\nBEGIN\n[ \t]*0, 1, ${count},")
# Each entry starts with width and height as one byte each, written as octal escapes; 256 is
# written as 0.
foreach(size IN LISTS sizes)
    math(EXPR byte "${size} % 256")
    set(octal)
    foreach(weight 64 8 1)
        math(EXPR digit "${byte} / ${weight} % 8")
        string(APPEND octal ${digit})
    endforeach()
    expect("a ${size} px 32-bit icon image" "\"\\\\${octal}\\\\${octal}\\\\000\\\\000\", 1, 32,")
endforeach()
expect("manifest resource 1 of type 24" "\n1 24 ")
# The listing writes the numbers as "1, 0, 0, 0"; the strings keep the dots.
string(REPLACE "." ", " version_numbers "${VERSION4}")
string(REPLACE "." "\\." version_string "${VERSION4}")
expect("file version ${VERSION4}" "FILEVERSION ${version_numbers}\n")
expect("product version ${VERSION4}" "PRODUCTVERSION ${version_numbers}\n")
expect("Russian string table, code page 1251" "BLOCK \"041904E3\"")
expect("FileVersion string ${VERSION4}" "VALUE \"FileVersion\", \"${version_string}\"")
expect("ProductVersion string ${VERSION4}" "VALUE \"ProductVersion\", \"${version_string}\"")
expect("product name Radixel" "VALUE \"ProductName\", \"Radixel\"")
expect("translation 1049 / 1251" "VALUE \"Translation\", 0x419, 1251")
expect("resources in Russian" "LANGUAGE 25, 1")

# The manifest must be well-formed XML with the settings the program relies on.
find_program(PYTHON NAMES python3 REQUIRED)
execute_process(COMMAND ${PYTHON} -c "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])"
                        ${MANIFEST}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    list(APPEND failures "a well-formed manifest: ${errors}")
endif()
file(READ ${MANIFEST} manifest)
foreach(needle
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
        "level=\"asInvoker\" uiAccess=\"false\"")
    string(FIND "${manifest}" "${needle}" at)
    if(at EQUAL -1)
        list(APPEND failures "manifest: ${needle}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The compiled resources lack:\n  ${text}\n--- listing ---\n${listing}")
endif()
message(STATUS "${RC}: icon, version block ${VERSION4} and manifest compiled")
