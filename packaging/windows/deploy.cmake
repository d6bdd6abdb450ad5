# Installs what DaviDiriz.exe needs beside it on a Windows machine with nothing installed: the Qt
# libraries, the plugins it loads and the MinGW runtime (a cross-build has no windeployqt), Qt's
# translations and the about window's faces.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/imageformats)

if(MINGW)
    foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The MinGW runtime ${dll} was not found (${CMAKE_CXX_COMPILER})")
        endif()
        install(FILES ${path} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endforeach()
endif()

# Qt's own texts in the user's language (the edit fields' context menu, the standard buttons):
# Debian's catalogues, which must be those of the cross-built Qt's version. Each "qt" catalogue
# comes with the module catalogues it pulls in, without one of which it does not load at all.
set(DAVI_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "Qt's translations (Debian's qt6-translations-l10n), brought with the Windows program")
davi_package_version(qt6-translations-l10n translations_version)
if(NOT translations_version MATCHES "^${Qt6_VERSION}[-+~]")
    message(FATAL_ERROR "qt6-translations-l10n (${translations_version}) is not Qt ${Qt6_VERSION}'s: "
                        "scripts/install-deps --windows installs it")
endif()
file(GLOB catalogues LIST_DIRECTORIES false ${DAVI_QT_TRANSLATIONS_DIR}/qt_*.qm)
list(FILTER catalogues EXCLUDE REGEX "/qt_help_[^/]*$")
if(NOT catalogues)
    message(FATAL_ERROR "No Qt translations in ${DAVI_QT_TRANSLATIONS_DIR}")
endif()
set(translations)
foreach(catalogue IN LISTS catalogues)
    string(REGEX REPLACE "^.*/qt_(.*)\\.qm$" "\\1" language "${catalogue}")
    list(APPEND translations ${catalogue})
    foreach(module IN ITEMS qtbase qtmultimedia)
        if(EXISTS ${DAVI_QT_TRANSLATIONS_DIR}/${module}_${language}.qm)
            list(APPEND translations ${DAVI_QT_TRANSLATIONS_DIR}/${module}_${language}.qm)
        endif()
    endforeach()
endforeach()
install(FILES ${translations} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
list(APPEND DAVI_WINDOWS_LICENCES Qt-traductions.txt /usr/share/doc/qt6-translations-l10n/copyright)

# The faces that stand in for the about window's "Quill" and "Technical", which no Windows machine
# has, named after their family. Triples: family, face, package.
set(faces
    Z003 /usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf fonts-urw-base35
    osifont /usr/share/fonts/truetype/osifont/osifont.ttf fonts-osifont)
set(staged_faces)
while(faces)
    list(POP_FRONT faces family face package)
    get_filename_component(suffix ${face} LAST_EXT)
    set(copyright /usr/share/doc/${package}/copyright)
    foreach(file IN ITEMS ${face} ${copyright})
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${file} is missing: scripts/install-deps --windows installs ${package}")
        endif()
    endforeach()
    install(FILES ${face} DESTINATION ${CMAKE_INSTALL_BINDIR}/fonts RENAME ${family}${suffix})
    list(APPEND staged_faces ${face} fonts/${family}${suffix})
    # Its copyright record goes with the others (licences.cmake).
    list(APPEND DAVI_WINDOWS_LICENCES ${family}.txt ${copyright})
endwhile()

# The same beside the built program, in the one folder where qt_standard_project_setup() puts the
# build's Windows programs, the test programs too: they find them as the installed program does.
set(staged)
foreach(catalogue IN LISTS translations)
    get_filename_component(name ${catalogue} NAME)
    list(APPEND staged ${catalogue} translations/${name})
endforeach()
list(APPEND staged ${staged_faces})
set(outputs)
while(staged)
    list(POP_FRONT staged from to)
    set(to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${to})
    add_custom_command(OUTPUT ${to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to} DEPENDS ${from}
                       VERBATIM)
    list(APPEND outputs ${to})
endwhile()
add_custom_target(beside_program ALL DEPENDS ${outputs})

# What the licences' index says of them.
string(CONCAT DAVI_WINDOWS_LICENCE_LINES "\n"
    "translations\\\n"
    "    Les traductions de Qt (paquet Debian qt6-translations-l10n ${translations_version}),\n"
    "    sous la GNU GPL version 3 avec l'exception de The Qt Company, ou la GNU LGPL\n"
    "    version 2.1 : Qt-traductions.txt.\n"
    "\n"
    "fonts\\Z003.otf\n"
    "    Z003 d'URW++, qui remplace « Quill » dans la fenêtre « A propos » là où elle\n"
    "    manque, sous la GNU AGPL version 3 avec une exception pour les polices : Z003.txt.\n"
    "\n"
    "fonts\\osifont.ttf\n"
    "    osifont, qui remplace « Technical » de même, sous la GNU GPL version 3 ou la GNU LGPL\n"
    "    version 3 avec une exception pour les polices, ou la GNU GPL version 2 : osifont.txt.\n")

# What Windows never reads goes: the libraries' symbol tables and debugging sections (the program
# itself is stripped by its install rule). Run last, over every library the rules above installed.
if(CMAKE_STRIP)
    install(CODE "
        file(GLOB_RECURSE libraries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/*.dll\")
        foreach(library IN LISTS libraries)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${library}\"
                            RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR \"Could not strip \${library}\")
            endif()
        endforeach()")
endif()
