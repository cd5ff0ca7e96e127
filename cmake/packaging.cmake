# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install`
# puts under the prefix. dpkg-shlibdeps names the libraries the programs link (Qt,
# libpng, libjpeg, libtiff, giflib, zlib); the list below adds what they load or read
# at run time without linking it.
# Debian keeps a package's documents under its own name.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trimora)

set(CPACK_PACKAGE_NAME "trimora")
set(CPACK_PACKAGE_VENDOR "QM-KESTREL")
set(CPACK_PACKAGE_CONTACT "QM-KESTREL <trimora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture cutter Trimora and thumbnail browser Mirune")
set(CPACK_PACKAGE_DESCRIPTION
    "Trimora lays up to 1000 frames over a picture and cuts each out into an image file of\n"
    "its own, with frame layouts, batch runs and a folder conversion tool (also as the\n"
    "commands trimora-cut and trimora-convert). Mirune browses folders of pictures as\n"
    "thumbnails and follows the cutter's output. Photoshop documents get thumbnails in\n"
    "every file manager that follows the freedesktop thumbnail rules.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "trimora")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in Japanese, and one Japanese font for the texts of both programs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")

include(CPack)
