#include "foundation/codes/codeoptions.h"

TextCodeOptions CurrentTextCodeOptions()
{
    // The defaults of the program options, until the options store is read here.
    return TextCodeOptions {};
}
