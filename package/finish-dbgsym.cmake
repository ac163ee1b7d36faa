# Run by CPack once the packages are made: CPack 3.25 writes the debug-symbol package's md5sums
# with the paths of its own staging directory, and no documentation link. This rebuilds that
# package from the same files and control data with Debian's dpkg-deb, as debhelper makes one:
# md5sums of the installed paths, its source named, and /usr/share/doc/zelqorin-dbgsym pointing
# at zelqorin's.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  # Debug files are data to the debugger, not programs.
  file(GLOB_RECURSE debug_files LIST_DIRECTORIES false "${tree}/usr/lib/debug/*")
  file(CHMOD ${debug_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  # The source it comes from, as in every debug-symbol package Debian builds.
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "(^|\n)Package: ([^\n]*)\n" "\\1Package: \\2\nSource: ${CPACK_PACKAGE_NAME}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK "${tree}/${file}")
      file(MD5 "${tree}/${file}" sum)
      string(APPEND sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
  file(CHMOD "${tree}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # dpkg-deb sorts the files and takes every time from SOURCE_DATE_EPOCH.
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
