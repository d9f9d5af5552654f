/*
 * Copies the loading and saving fields of the program's options into a separate value, so later
 * changes to the options do not reach a copy already taken.
 */
#include "foundation/codes/codeoptions.h"

#include "foundation/options.h"

TextCodeOptions TextCodeOptionsFrom(const TLumoOption& o)
{
    TextCodeOptions t;
    t.LoadToConv = o.LoadToConv;
    t.LoadToConvUTF = o.LoadToConvUTF;
    t.ConvKind = o.ConvKind;
    t.ConvRetKind = o.ConvRetKind;
    t.ConvKindLoad = o.ConvKindLoad;
    t.ConvRetKindLoad = o.ConvRetKindLoad;
    t.DefaultXHTML = o.DefaultXHTML;
    t.AutoXHTML = o.AutoXHTML;
    return t;
}

TextCodeOptions CurrentTextCodeOptions()
{
    return TextCodeOptionsFrom(LumoOption);
}
