# Writes OUTPUT, a C++ file that defines the functions of check/html/PageAssets.h:
# the bytes of CSS, REPORT_JS and GRAPH_JS and the base64 of their SHA-256
# digests, computed here at build time.
# cmake -DOUTPUT=... -DCSS=... -DREPORT_JS=... -DGRAPH_JS=... -P EmbedPageAssets.cmake

set(base64_alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# The base64 of the bytes that hex spells.
function(hex_to_base64 hex out)
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    math(EXPR left "${length} - ${at}")
    if(left GREATER_EQUAL 6)
      set(take 6)
    else()
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${at} ${take} group)
    # Pad the group to three bytes; the padding's characters become "=".
    set(padded "${group}000000")
    string(SUBSTRING "${padded}" 0 6 padded)
    math(EXPR value "0x${padded}")
    math(EXPR count "${take} / 2 + 1")
    foreach(shift 18 12 6 0)
      if(count GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${base64_alphabet}" ${index} 1 character)
        string(APPEND result "${character}")
      else()
        string(APPEND result "=")
      endif()
      math(EXPR count "${count} - 1")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The definition of one asset's function.
function(asset_definition function file out)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
  file(SHA256 "${file}" digest)
  hex_to_base64("${digest}" digest64)
  set(${out} "const tPageAsset& ${function}() {
  static constexpr char kBytes[] = {${bytes}};
  static constexpr tPageAsset kAsset{{kBytes, sizeof kBytes}, \"${digest64}\"};
  return kAsset;
}
" PARENT_SCOPE)
endfunction()

asset_definition(PageStyle "${CSS}" style)
asset_definition(ReportScript "${REPORT_JS}" report)
asset_definition(GraphScript "${GRAPH_JS}" graph)
set(text "// Written by cmake/EmbedPageAssets.cmake from check/html/page/; do not edit.
#include \"check/html/PageAssets.h\"

${style}
${report}
${graph}")
# Rewritten only when it changes, so that nothing is rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
