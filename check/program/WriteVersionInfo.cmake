# Writes the program's version information, as the program reads it from its
# own file, to OUTPUT. The build date is the day of the build
# (SOURCE_DATE_EPOCH, when set, fixes it for reproducible builds).
string(TIMESTAMP build_date "%d.%m.%Y")
file(WRITE "${OUTPUT}"
  "FixedFileVersion=${VERSION}\n"
  "InternalName=${NAME}\n"
  "FileDescription=${DESCRIPTION}\n"
  "Дата сборки=${build_date}\n"
  "Имя проекта=${NAME}\n"
  "OriginalFilename=${NAME}\n"
  "FileVersion=${VERSION}\n"
  "ProductName=${NAME}\n"
  "ProductVersion=${VERSION}\n")
