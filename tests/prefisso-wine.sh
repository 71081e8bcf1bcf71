#!/bin/sh
# Keeps the Wine prefix $WINEPREFIX, once Wine has made it, to itself: Wine
# links the user folders it makes there (Desktop, Documents, Downloads,
# Music, Pictures, Videos, Templates) to $HOME, so that a Windows program
# writing there, or a tool walking the build tree that holds the prefix
# (gcovr, find -L), reaches the user's home and, through a prefix made
# there before, its z: drive: the whole file system. Each link to a folder
# on drive C becomes an empty folder of the prefix's own; the drives
# themselves stay Wine's business. Run once no Wine process is left.
set -eu
find "$WINEPREFIX/drive_c" -type l -xtype d -exec sh -c 'for link; do rm "$link" && mkdir "$link"; done' sh {} +
