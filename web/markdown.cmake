# Renders a Markdown file to a page of the site's style with pandoc, its
# mathematics as MathML, which browsers draw with no script:
#   cmake -DPANDOC=... -DIN=doc.md -DFILTER=doc.lua -DTEMPLATE=doc.html.in -DOUT=doc.html
#         [-DSOURCE_URL=...] -P markdown.cmake
# The page's title is the document's first heading; the filter links the
# source files it names under SOURCE_URL, when that is set.
execute_process(COMMAND ${PANDOC} --from markdown-implicit_figures --to html5 --mathml --lua-filter ${FILTER}
                        --metadata source_url=${SOURCE_URL} ${IN}
                OUTPUT_VARIABLE BODY COMMAND_ERROR_IS_FATAL ANY)
# pandoc marks every parenthesis stretchy, which draws those round a single
# letter larger than the letter: only brackets written with \left and \right
# (the floor and ceiling brackets round fractions) are to stretch.
string(REGEX REPLACE "<mo stretchy=\"true\" form=\"(prefix|postfix)\">([()])</mo>"
       "<mo stretchy=\"false\" form=\"\\1\">\\2</mo>" BODY "${BODY}")
file(STRINGS ${IN} heading LIMIT_COUNT 1 REGEX "^# ")
string(REGEX REPLACE "^# " "" TITLE "${heading}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
