# The licence texts shipped in the Windows folder (ZIP and installer): the program's own, and for
# each library beside it its copyright and licence as Debian records them for the very source it
# was built from, with the full texts those records refer to.
set(DAVI_LICENCES_DIR ${CMAKE_INSTALL_BINDIR}/licences)

davi_package_version(qt6-base-dev DAVI_QT_VERSION)
davi_package_version(gcc-mingw-w64-x86-64-posix-runtime DAVI_GCC_VERSION)
davi_package_version(mingw-w64-x86-64-dev DAVI_MINGW_VERSION)

# Name in the folder, then Debian's copyright record.
set(davi_licence_records
    Qt.txt /usr/share/doc/qt6-base-dev/copyright
    GCC.txt /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    MinGW-w64.txt /usr/share/doc/mingw-w64-x86-64-dev/copyright)
# deploy.cmake lists those of what it adds (translations, faces) in DAVI_WINDOWS_LICENCES the same
# way, and their entries in the index in DAVI_WINDOWS_LICENCE_LINES.
list(APPEND davi_licence_records ${DAVI_WINDOWS_LICENCES})
set(DAVI_MORE_LICENCES "${DAVI_WINDOWS_LICENCE_LINES}")

set(davi_licence_stage ${CMAKE_CURRENT_BINARY_DIR}/licences)
configure_file(${CMAKE_CURRENT_LIST_DIR}/licences/LISEZ-MOI.txt.in ${davi_licence_stage}/LISEZ-MOI.txt @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${davi_licence_stage}/DaviDiriz.txt COPYONLY)
install(FILES ${davi_licence_stage}/LISEZ-MOI.txt ${davi_licence_stage}/DaviDiriz.txt
        DESTINATION ${DAVI_LICENCES_DIR})
set(common "")
while(davi_licence_records)
    list(POP_FRONT davi_licence_records name record)
    install(FILES ${record} DESTINATION ${DAVI_LICENCES_DIR} RENAME ${name})
    # The full texts a record refers to ("/usr/share/common-licenses/GPL-3").
    file(READ ${record} text)
    string(REGEX MATCHALL "common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]" named "${text}")
    list(APPEND common ${named})
endwhile()
list(TRANSFORM common REPLACE "^common-licenses/" "")
list(APPEND common LGPL-3 GPL-3)
set(texts)
foreach(name IN LISTS common)
    # Debian's "GPL" and "LGPL" are links to the latest version: shipped under that version's name.
    file(REAL_PATH /usr/share/common-licenses/${name} text)
    list(APPEND texts ${text})
endforeach()
list(REMOVE_DUPLICATES texts)
list(SORT texts)
foreach(text IN LISTS texts)
    get_filename_component(name ${text} NAME)
    install(FILES ${text} DESTINATION ${DAVI_LICENCES_DIR}/communs RENAME ${name}.txt)
endforeach()
