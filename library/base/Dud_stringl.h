#pragma once
// Dud_stringl: string searching, splitting and parsing; string editing and
// character classes; number-to-text formatting. Positions count from 1; only
// the character with code 32 is a blank; case folding touches A-Z only unless
// a function says it uses the user's locale.

#include "Dud_base.h"

#include <QString>
#include <QStringList>

// ===========================================================================
// Searching, splitting and parsing
// ===========================================================================




// ===========================================================================
// (end of searching, splitting and parsing)
// ===========================================================================


// ===========================================================================
// String editing and character classes
// ===========================================================================




// ===========================================================================
// (end of string editing and character classes)
// ===========================================================================


// ===========================================================================
// Number-to-text formatting
// ===========================================================================




// ===========================================================================
// (end of number-to-text formatting)
// ===========================================================================
