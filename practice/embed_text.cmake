# Writes a C++ file that holds text files as string views, so that the window and the page
# compile them in without Qt's resources:
#   cmake -DOUT=file.cpp -DNAMESPACE=ns -DFILES="kName=path|kOther=path" -P embed_text.cmake
# Each file goes in whole as one raw string literal (GCC and clang take any length).
set(body "// Made by practice/embed_text.cmake from the files it names; not to be edited.\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n")
string(REPLACE "|" ";" files "${FILES}")
foreach(entry ${files})
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
  file(READ "${path}" content)
  string(FIND "${content}" ")kemro\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds the literal's end mark )kemro\"")
  endif()
  string(APPEND body "extern const std::string_view ${name};\nconstinit const std::string_view ${name} =\nR\"kemro(${content})kemro\";\n")
endforeach()
string(APPEND body "}\n")
file(WRITE "${OUT}.new" "${body}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
