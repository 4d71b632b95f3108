#pragma once
#include <QString>

// An input box whose answer is stored in a field of `largo` characters: the box takes at most that
// many (the same limit as every text box), and an answer that is still longer is refused with a
// message and asked again with the text as it was typed, so nothing typed is lost. Cancel gives "".
QString inputBoxLimitado(const QString& prompt, const QString& titulo, int largo, const QString& propuesta = {});
