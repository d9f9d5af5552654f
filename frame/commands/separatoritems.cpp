/*
 * Supplies the separator caption and rewrites names equal to "-" or that caption; the whole name
 * must match exactly.
 */
#include "frame/commands/separatoritems.h"

const char* const kSeparatorCaption = "----- (セパレータ) -----";

QString SeparatorCaption()
{
    return QString::fromUtf8(kSeparatorCaption);
}

QString StoredItemName(const QString& name)
{
    if (name == QLatin1String("-"))
        return QStringLiteral("－");
    if (name == SeparatorCaption())
        return QStringLiteral("----- （セパレータ） -----");
    return name;
}
