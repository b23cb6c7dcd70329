# Run by `cmake --install`: writes the desktop entry with the installed program's absolute path,
# known only now (--prefix may differ from the configured prefix). The menu starts the program by
# that path, since the desktop session's PATH may lack the programs' folder (/usr/games is not on
# every session's PATH, PREFIX/bin often is not).
# In: QUILLBURY_DESKTOP_IN, QUILLBURY_DESKTOP_OUT, QUILLBURY_INSTALL_BINDIR, CMAKE_INSTALL_PREFIX.
cmake_path(ABSOLUTE_PATH QUILLBURY_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE program)
set(program "${program}/quillbury")
# A desktop file's Exec line: a path with a reserved character goes in double quotes with
# " ` $ \ escaped, then every backslash is doubled for the value's own escaping; a literal % is
# written %%, since the menu would read it as a field code.
set(exec "${program}")
if(NOT program MATCHES "^[A-Za-z0-9/._+,=@-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" QUILLBURY_EXEC "${exec}")
configure_file("${QUILLBURY_DESKTOP_IN}" "${QUILLBURY_DESKTOP_OUT}" @ONLY)
