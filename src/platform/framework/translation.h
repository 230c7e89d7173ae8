// The user's language for every text the program shows. The English texts are the keys
// (gettext's message ids): without a catalogue, or in the C locale, each text is shown
// exactly as written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the catalogue whose translation is looked up where it is shown
// (dialog templates, string tables, tables of names).
constexpr const char* TrLater(const char* english)
{
    return english;
}

// `english` in the chosen language; "" stays "".
const char* Tr(const char* english);
std::string Tr(std::string_view english);
// The form of `singular` / `plural` that goes with `n` in the chosen language.
std::string TrN(const char* singular, const char* plural, unsigned long n);

// `format` with its placeholders filled: "%s" and "%d" take the next argument, "%1$s"
// the first and so on (a translation may reorder them), "%%" is a "%". A placeholder
// with no argument is left out.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> args);

// The desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext reads them),
// also where the locale it names is not installed. Numbers keep the C locale's form.
void UseDesktopLanguage();
// A language chosen by name ("de", "pt_BR"); "", "C" and "en" are English. False when
// no catalogue of that language is found; the language is then unchanged.
bool UseLanguage(const std::string& language);
// The folder holding LANG/LC_MESSAGES/daubery.mo; by default the one beside the program
// (the build tree), then the installed one.
void SetCatalogueFolder(const std::string& folder);
std::string CatalogueFolder();
// The language texts are shown in ("de", "pt_BR"), "C" for English.
std::string CurrentLanguage();
