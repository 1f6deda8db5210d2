# Read by cpack before it packs: without SOURCE_DATE_EPOCH in its
# environment, the package takes the date the configure found (the last
# commit's), so that every member has that time and not the build's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_PRGTOOLS_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PRGTOOLS_SOURCE_DATE_EPOCH})
endif()
