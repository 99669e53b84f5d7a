# Writes the licence text of the Legal dialog: the notice, then Debian's texts of the GPL 3 and the LGPL 3,
# separated by an empty line. Called with -DNOTICE -DGPL -DLGPL -DOUT.
file(READ "${NOTICE}" notice)
file(READ "${GPL}" gpl)
file(READ "${LGPL}" lgpl)
file(WRITE "${OUT}" "${notice}${gpl}\n${lgpl}")
