# Writes the page's service worker (cmake -P): the files it keeps and a version that is a
# digest of them, so that each build that changes any of them is a new worker.
#   -DPAGE_DIR=... -DTEMPLATE=.../sw.js -DFILES=a,b,c
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(cached "")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND digests "${digest}")
  if(cached)
    string(APPEND cached ", ")
  endif()
  string(APPEND cached "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PB_PAGE_VERSION)
set(PB_PAGE_CACHED "${cached}")
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
