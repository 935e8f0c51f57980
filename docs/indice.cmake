# The guides' first page: one line for each guide, with its own title, the Italian ones
# for parents, teachers and the technician first.
# cmake -DGUIDE="a.md;b.md" -DOUT=index.html -P indice.cmake
set(prima genitori insegnanti tecnico)
set(elenco "")
foreach(giro 1 2)
    foreach(guida IN LISTS GUIDE)
        get_filename_component(nome ${guida} NAME_WE)
        list(FIND prima ${nome} posto)
        if((giro EQUAL 1 AND posto EQUAL -1) OR (giro EQUAL 2 AND NOT posto EQUAL -1))
            continue()
        endif()
        file(STRINGS ${guida} titolo LIMIT_COUNT 1 REGEX "^# ")
        string(REGEX REPLACE "^# " "" titolo "${titolo}")
        string(APPEND elenco "<li><a href=\"${nome}.html\">${titolo}</a></li>\n")
    endforeach()
endforeach()
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"it\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Guide di Numerillo</title>
<link rel=\"stylesheet\" href=\"guida.css\">
</head>
<body>
<h1>Guide di Numerillo</h1>
<ul>
${elenco}</ul>
</body>
</html>
")
