# The registry file that stands in for the machine-wide registry on Linux, pointing at the
# System Information program in a folder.

# A text as a quoted string of a .reg file holds it: backslashes and quotes escaped, and line
# breaks written as regedit's \n and \r.
function(lurrin_reg_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(lurrin_machine_registry output folder)
    lurrin_reg_string(LURRIN_MSINFO_FOLDER "${folder}")
    lurrin_reg_string(LURRIN_MSINFO_PROGRAM "${folder}/msinfo32")
    configure_file(${PROJECT_SOURCE_DIR}/platform/linux/machine.reg.in "${output}" @ONLY)
endfunction()
