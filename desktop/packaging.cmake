# The Debian package of both programs: `cpack -G DEB` in the build folder, after the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TRAINERS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Korvex and zekutext authors")
set(CPACK_PACKAGE_CONTACT "${TRAINERS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese touch-typing trainers: key drills and text practice")
set(CPACK_PACKAGE_DESCRIPTION "Two small touch-typing trainers for the Japanese desktop.
Korvelle (the command korvex), the key drill trainer, shows a JIS 106-key
keyboard coloured by finger, drills single keys from the rows the learner
chooses, runs text practice judged keystroke by keystroke and keeps per-key
statistics with a miss map.
ゼクTEXT (the command zekutext), the text practice trainer, emulates a
640 x 400-dot character screen with a menu of six practice texts, and keeps
the best result, practice time and number of runs of each text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRAINERS_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows need Qt's window-system plugins and the IPA Gothic font; Qt's own dialogs speak
# Japanese with its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
