# The skin: skin/ is zipped at build time (skin/CMakeLists.txt) and linked into a program as the
# resource "ZIPRES" 133, which SetSkinZipFromResource() opens.
#
#   krv_link_skin(<executable>)
set(KRV_SKIN_ZIP ${CMAKE_BINARY_DIR}/skin/skin.zip CACHE INTERNAL "the zipped skin")

function(krv_link_skin target)
  if(KRV_FUZZ OR NOT TARGET ${target})
    return()
  endif()
  krv_resources(${target} ZIPRES 133 ${KRV_SKIN_ZIP})
  # The zip is made by a target of skin/, which may be defined after the caller.
  add_dependencies(${target} krv_skin_zip)
endfunction()
