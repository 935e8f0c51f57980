# One guide as a page of its own: cmark-gfm renders the Markdown (tables included), and
# this script wraps it, gives each heading the anchor the guides' own links use and
# turns links to the other guides (.md) into links to their pages (.html).
# cmake -DCMARK=... -DIN=guide.md -DOUT=guide.html -P pagina.cmake
execute_process(COMMAND ${CMARK} --extension table --extension autolink ${IN}
    OUTPUT_VARIABLE corpo RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "cmark-gfm could not render ${IN}")
endif()

# The anchor a heading gets where Markdown is shown on a forge: lower case, punctuation
# dropped, spaces as hyphens.
string(REGEX MATCHALL "<h[1-6]>[^\n]*</h[1-6]>" titoli "${corpo}")
foreach(titolo IN LISTS titoli)
    string(REGEX REPLACE "^<h([1-6])>(.*)</h[1-6]>$" "\\1" livello "${titolo}")
    string(REGEX REPLACE "^<h[1-6]>(.*)</h[1-6]>$" "\\1" testo "${titolo}")
    string(REGEX REPLACE "<[^>]*>" "" chiave "${testo}")
    string(REGEX REPLACE "&[a-z]+;" "" chiave "${chiave}")
    foreach(segno "«" "»" "’" "…" "–" "—")
        string(REPLACE "${segno}" "" chiave "${chiave}")
    endforeach()
    string(TOLOWER "${chiave}" chiave)
    string(REGEX REPLACE "[]!\"#$%&'()*+,./:;<=>?@[\\^`{|}~]" "" chiave "${chiave}")
    string(REPLACE " " "-" chiave "${chiave}")
    string(REPLACE "${titolo}" "<h${livello} id=\"${chiave}\">${testo}</h${livello}>"
        corpo "${corpo}")
endforeach()
string(REGEX REPLACE "href=\"([^\":#]+)\\.md#" "href=\"\\1.html#" corpo "${corpo}")
string(REGEX REPLACE "href=\"([^\":#]+)\\.md\"" "href=\"\\1.html\"" corpo "${corpo}")

string(REGEX MATCH "<h1[^>]*>([^<]*)</h1>" _ "${corpo}")
set(titolo_pagina "${CMAKE_MATCH_1}")
get_filename_component(nome ${IN} NAME_WE)
set(lingua it)
if(nome STREQUAL "developers")
    set(lingua en)
endif()
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"${lingua}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${titolo_pagina}</title>
<link rel=\"stylesheet\" href=\"guida.css\">
</head>
<body>
<p class=\"su\"><a href=\"index.html\">Guide di Numerillo</a></p>
${corpo}</body>
</html>
")
