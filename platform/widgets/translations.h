#pragma once

#include <QLocale>

namespace dorvena {

// Puts the program's texts and Qt's own (dialogs, standard buttons, context
// menus) into the language of `locale`, replacing what an earlier call
// installed, and gives the libraries without Qt the same lookup. A language
// without a translation keeps our Hungarian texts and Qt's English ones.
void InstallTranslations(const QLocale& locale);

}  // namespace dorvena
