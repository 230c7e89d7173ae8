// Qt's own texts (the file dialog's buttons and columns) in the program's language.
#pragma once

// Installs Qt's catalogue of the language the program's texts are shown in, where the
// system has one; English needs none.
void InstallQtTranslations();
