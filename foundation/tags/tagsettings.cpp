#include "foundation/tags/tagtext.h"

TTagTextSettings CurrentTagTextSettings()
{
    return TTagTextSettings {};
}
