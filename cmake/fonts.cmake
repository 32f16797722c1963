# Copies the fonts from where their package installs them into `assets/fonts/` beside the programs.
foreach(weight Black Bold)
  find_file(QUENDRIX_FONT_${weight} Mplus2-${weight}.otf PATHS /usr/share/fonts/opentype/mplus
    DOC "M PLUS 2 ${weight}, from the package fonts-mplus" REQUIRED)
  configure_file(${QUENDRIX_FONT_${weight}} ${PROJECT_BINARY_DIR}/assets/fonts/Mplus2-${weight}.otf COPYONLY)
endforeach()
