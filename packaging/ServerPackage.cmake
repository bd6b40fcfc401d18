# morrowg1-serve, the intro served over SSH and telnet, as a package of its
# own beside morrowg1, whose pictures it serves: its manual page, a default
# configuration in /etc/default that its unit reads, and its state folder,
# which systemd makes at its first start and a purge takes away. Installing
# it enables nothing: the unit starts only once someone enables it.
set(serverDocDir "${CMAKE_INSTALL_DATAROOTDIR}/doc/morrowg1-serve")
set(serverDefaults "${CMAKE_INSTALL_FULL_SYSCONFDIR}/default/morrowg1-serve")

morrowg1_manual_page(morrowg1-serve 1 "User Commands"
  NAME_LINE "morrowg1-serve - the morrowg1 intro served over SSH and telnet"
  COMPONENT server)
install(FILES morrowg1-serve.default DESTINATION "${CMAKE_INSTALL_FULL_SYSCONFDIR}/default"
  RENAME morrowg1-serve COMPONENT server EXCLUDE_FROM_ALL)
install(FILES copyright ${changelog} DESTINATION "${serverDocDir}" COMPONENT server EXCLUDE_FROM_ALL)
install(FILES lintian-overrides-serve DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
  RENAME morrowg1-serve COMPONENT server EXCLUDE_FROM_ALL)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/server-control/conffiles "${serverDefaults}\n")
configure_file(morrowg1-serve.postrm ${CMAKE_CURRENT_BINARY_DIR}/server-control/postrm COPYONLY)

list(APPEND CPACK_COMPONENTS_ALL server)
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME morrowg1-serve)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "morrowg1 (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_BINARY_DIR}/server-control/conffiles
  ${CMAKE_CURRENT_BINARY_DIR}/server-control/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "morrowg1 intro served over SSH and telnet
morrowg1-serve gives everyone who connects over SSH or telnet their own
morrowg1 intro, in their own terminal, from one process, with the pictures
of the morrowg1 package. Its systemd unit runs it as a user of its own with
the usual hardening; it is not enabled when installed.")
