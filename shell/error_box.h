#ifndef ZELVARA_ERROR_BOX_H
#define ZELVARA_ERROR_BOX_H

/// Shows errors the program cannot go on from in an error box before it exits.
void installErrorBox();

#endif
