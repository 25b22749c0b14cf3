/*
 * Strips the blanks, then one trailing "=": " PS= " gives "PS".
 */
#include "serial/command_name.h"

#include "core/text.h"

QByteArray CommandName(const QByteArray& pattern) {
    QByteArray name = textrules::trimmed(pattern);
    if (name.endsWith('=')) name.chop(1);
    return name;
}
