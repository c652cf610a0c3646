# Writes the program's version information to OUTPUT, in the FORMAT the
# build puts into the program file:
#   lines  UTF-8 lines "key=value", the four numbers under "FixedFileVersion";
#   rc     a Windows resource script with a VERSIONINFO resource.
# The build date is the day of the build (SOURCE_DATE_EPOCH, when set, fixes
# it for reproducible builds).
string(TIMESTAMP build_date "%d.%m.%Y")
set(texts
  "InternalName=${NAME}"
  "FileDescription=${DESCRIPTION}"
  "Дата сборки=${build_date}"
  "Имя проекта=${NAME}"
  "FileVersion=${VERSION}"
  "ProductName=${NAME}"
  "ProductVersion=${VERSION}")

if(FORMAT STREQUAL "lines")
  set(content "FixedFileVersion=${VERSION}\n")
  foreach(text IN LISTS texts "OriginalFilename=${NAME}")
    string(APPEND content "${text}\n")
  endforeach()
elseif(FORMAT STREQUAL "rc")
  string(REPLACE "." "," numbers "${VERSION}")
  # Russian texts, filed under the Cyrillic ANSI code page 1251.
  string(CONCAT content "#pragma code_page(65001)\n#include <winver.h>\n\n"
              "VS_VERSION_INFO VERSIONINFO\n"
              "FILEVERSION ${numbers}\nPRODUCTVERSION ${numbers}\n"
              "FILEOS VOS_NT_WINDOWS32\nFILETYPE VFT_APP\n"
              "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"041904E3\"\n    BEGIN\n")
  foreach(text IN LISTS texts "OriginalFilename=${NAME}.exe")
    string(FIND "${text}" "=" equals)
    string(SUBSTRING "${text}" 0 ${equals} key)
    math(EXPR start "${equals} + 1")
    string(SUBSTRING "${text}" ${start} -1 value)
    string(APPEND content "      VALUE \"${key}\", \"${value}\"\n")
  endforeach()
  string(APPEND content "    END\n  END\n"
                        "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x419, 1251\n  END\n"
                        "END\n")
else()
  message(FATAL_ERROR "unknown FORMAT '${FORMAT}'")
endif()
file(WRITE "${OUTPUT}" "${content}")
