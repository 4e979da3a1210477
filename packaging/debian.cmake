# The Debian package: what a system-wide install adds to the install rules of
# CMakeLists.txt, and the settings of cpack's DEB generator. Included only with
# ZELVARA_DEBIAN_PACKAGE; scripts/package.sh configures, builds and packs.

set(ZELVARA_APPSTREAM_ID "org.example.zelvara")
set(ZELVARA_DEBIAN_REVISION 1)

# Manual page and Debian changelog, compressed as Debian wants them: gzip -9, no name
# and no time stamp inside, so two builds give the same bytes.
find_program(GZIP gzip REQUIRED)
set(gz_dir "${CMAKE_CURRENT_BINARY_DIR}/gz")
foreach(name zelvara.6 changelog.Debian)
    add_custom_command(
        OUTPUT "${gz_dir}/${name}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${gz_dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/${name}" "${gz_dir}/${name}"
        COMMAND ${GZIP} -9nf "${gz_dir}/${name}"
        DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}"
        VERBATIM)
endforeach()
add_custom_target(zelvara_debian_docs ALL DEPENDS "${gz_dir}/zelvara.6.gz" "${gz_dir}/changelog.Debian.gz")

install(FILES "${gz_dir}/zelvara.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${gz_dir}/changelog.Debian.gz" copyright DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zelvara")
configure_file(zelvara.metainfo.xml.in "${CMAKE_CURRENT_BINARY_DIR}/${ZELVARA_APPSTREAM_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${ZELVARA_APPSTREAM_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvara)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Zelvara developers <developers@zelvara.example.org>")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZELVARA_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zelvara_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelvara.example.org/")
# The libraries the program links, found by dpkg-shlibdeps; xdg-open shows the help document.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "trainer for memorising a shuffled deck of cards
Zelvara deals a shuffled deck of 52 playing cards one card at a time while a
clock runs. Then you name the deck position by position by picking each card
from a grid of all 52; every pick is judged at once, and the run ends at the
first wrong pick or after the 52nd card. The ten best runs, ranked by cards
recalled and then by memorisation time, are kept in a high-score table of each
user's own.")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
include(CPack)
