# A cross build finds no libraries of the build machine, and must not: their
# folders hold the machine's own system headers. Header-only libraries serve
# any target as they are, so their headers alone are copied into the build
# tree and offered as the package that find_package looks for.
function(evcheck_host_header_package package header_folder config_folder)
  set(headers ${CMAKE_BINARY_DIR}/host-headers/${package})
  set(config ${CMAKE_BINARY_DIR}/host-packages/${package})
  if(NOT EXISTS ${config_folder}/${package}ConfigVersion.cmake OR NOT EXISTS ${header_folder})
    return()
  endif()
  file(COPY ${header_folder} DESTINATION ${headers})
  file(COPY ${config_folder}/${package}ConfigVersion.cmake DESTINATION ${config})
  file(WRITE ${config}/${package}Config.cmake
    "if(NOT TARGET ${package}::${package})\n"
    "  add_library(${package}::${package} INTERFACE IMPORTED)\n"
    "  set_target_properties(${package}::${package} PROPERTIES\n"
    "                        INTERFACE_INCLUDE_DIRECTORIES ${headers})\n"
    "endif()\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endfunction()

evcheck_host_header_package(nlohmann_json /usr/include/nlohmann /usr/share/cmake/nlohmann_json)
evcheck_host_header_package(CLI11 /usr/include/CLI /usr/share/cmake/CLI11)
# Debian keeps toml++'s package files in the folder of the machine's architecture.
file(GLOB toml_config_folders /usr/lib/*/cmake/tomlplusplus)
foreach(folder ${toml_config_folders})
  evcheck_host_header_package(tomlplusplus /usr/include/toml++ ${folder})
endforeach()
