# The Debian package version of what the Windows folder is made from (the cross Qt's sources, the
# MinGW runtime, Qt's translations): the build stops when one is missing.
function(davi_package_version package out)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                    OUTPUT_VARIABLE version RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR version STREQUAL "")
        message(FATAL_ERROR "The Windows folder needs the package ${package}: "
                            "scripts/install-deps --windows installs it")
    endif()
    set(${out} ${version} PARENT_SCOPE)
endfunction()
